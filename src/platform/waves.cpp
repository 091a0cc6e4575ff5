// Named sounds: loading them into the audio device and playing them.
#include "platform/waves.h"

#include "platform/errors.h"
#include "platform/pictures.h"

namespace platform {

void TWaveCollectionItem::Play(bool) {
    if (device_ && id_ >= 0) device_->Play(id_, looped_);
}

void TWaveCollectionItem::Stop() {
    if (device_ && id_ >= 0) device_->Stop(id_);
}

bool TWaveCollectionItem::Playing() const { return device_ && id_ >= 0 && device_->IsPlaying(id_); }

void TWaveCollection::LoadFromFile(const std::string& path) {
    LoadFromRecords(ReadSoundList(path));
}

void TWaveCollection::LoadFromRecords(const std::vector<TSoundRecord>& records) {
    std::vector<std::unique_ptr<TWaveCollectionItem>> loaded;
    for (const TSoundRecord& r : records) {
        // A device that cannot take the sound leaves it silent; the name still resolves.
        const int id = device_ ? device_->LoadWave(r.Wave) : -1;
        loaded.push_back(std::make_unique<TWaveCollectionItem>(r.Name, r.Looped, id, device_));
    }
    items_ = std::move(loaded);
}

TWaveCollectionItem& TWaveCollection::FindWave(const std::string& name) const {
    for (const auto& item : items_) {
        if (SameTextIgnoringCase(item->Name(), name)) return *item;
    }
    throw EError(FormatMessage("Wave '%s' not found", name));
}

} // namespace platform
