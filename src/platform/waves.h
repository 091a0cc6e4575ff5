// Named sounds and the list that holds them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/devices.h"

namespace platform {

class TWaveCollectionItem {
public:
    TWaveCollectionItem(std::string name, bool looped, int deviceId, IAudioDevice* device)
        : name_(std::move(name)), looped_(looped), id_(deviceId), device_(device) {}
    const std::string& Name() const { return name_; }
    bool Looped() const { return looped_; }
    // Starts the sound from its beginning; Wait is accepted and ignored (never blocks).
    void Play(bool wait);
    void Stop();
    bool Playing() const;

private:
    std::string name_;
    bool looped_;
    int id_;
    IAudioDevice* device_;
};

class TWaveCollection {
public:
    void SetDevice(IAudioDevice* device) { device_ = device; }
    void LoadFromFile(const std::string& path);
    void LoadFromRecords(const std::vector<TSoundRecord>& records);
    // Name compared ignoring case; throws EError "Wave '%s' not found".
    TWaveCollectionItem& FindWave(const std::string& name) const;
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }

private:
    IAudioDevice* device_ = nullptr;
    std::vector<std::unique_ptr<TWaveCollectionItem>> items_;
};

} // namespace platform
