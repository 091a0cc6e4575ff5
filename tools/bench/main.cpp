// The benchmark: tick costs, start-up time and the idle loop, run by scripts/bench.
//
//   pyrewick_bench ticks         each phase between callgrind dumps (run under callgrind)
//   pyrewick_bench startup N     N start-ups to the first frame shown, wall ms each
//   pyrewick_bench idle SECONDS  the main menu for SECONDS; prints the CPU share after 2 s
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "services/main_form.h"
#include "services/menu.h"
#include "services/random.h"
#include "services/screens.h"
#include "shell/help_screen.h"
#include "shell/high_score_screen.h"
#include "shell/main_menu.h"
#include "world/game.h"
#include "world/game_dialog.h"
#include "world/game_state.h"
#include "world/level.h"
#include "world/level_item.h"
#include "world/platform_sprite.h"
#include "world/player.h"
#include "world/pools.h"

namespace {

constexpr int PhaseTicks = 50;

// Counts only what runs between these two, under the name of the phase.
void BeginPhase() {
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
}

void EndPhase(const char* name) {
    CALLGRIND_DUMP_STATS_AT(name);
    CALLGRIND_STOP_INSTRUMENTATION;
}

void Ticks(shell::TMForm& form, int count, void (*before)(int) = nullptr) {
    for (int i = 0; i < count; ++i) {
        if (before) before(i);
        form.MDXTimerTimer(1);
    }
}

void Phase(const char* name, shell::TMForm& form, void (*before)(int) = nullptr) {
    Ticks(form, 3, before); // settle: the first ticks of a screen draw it anew
    BeginPhase();
    Ticks(form, PhaseTicks, before);
    EndPhase(name);
}

// Tops every pool up to full; not counted, so each tick is a tick with every pool full.
void FillPools(int) {
    CALLGRIND_TOGGLE_COLLECT;
    using namespace world;
    for (int i = 1; i <= PlatformSlots; ++i)
        if (!PlatformUsed[i])
            AddPlatform("Platform2", pkPatrolling, 40 * i, FloorY[1 + i % 7], 40 * i - 30,
                        40 * i + 30, 40);
    for (int i = 1; i <= CloudSlots; ++i)
        if (!CloudUsed[i]) AddCloud("Cloud", 150 * i, FloorY[8], 20);
    for (int i = 1; i <= WallSlots; ++i)
        if (!WallUsed[i]) AddWall("Wall", (i % 20) * 40, FloorY[1 + (i / 20) % 8]);
    for (int i = 1; i <= LevelItemSlots; ++i)
        if (!LevelItemUsed[i])
            AddLevelItem(static_cast<uint8_t>(ikMoney10 + i % 3), (i % 10) * 75 + 20,
                         FloorY[i % 8]);
    for (int i = 1; i <= MonsterSlots; ++i)
        if (!MonsterUsed[i]) AddMonster(1 + i % MonsterKinds, 70 * i, FloorY[6]);
    // The walls fill the field from FloorY[8] down; the shots fly in the clear band above them,
    // both ways, and one that leaves comes back at its start.
    for (int i = 1; i <= BulletSlots; ++i)
        if (!BulletUsed[i])
            AddBullet(1, false, 0, 40 * i - 30, 20 + 20 * (i % 4), i % 2 ? 30 : -30, 0);
    // The player stays in the game: the frame is never a dialog's.
    Lives = 3;
    Player->Energy = 100;
    CALLGRIND_TOGGLE_COLLECT;
}

// As FillPools, and the back buffer forgets what it holds (not counted either): every tick
// draws the whole frame again, as the first tick of a level does.
void FillPoolsAndRedrawAll(int i) {
    FillPools(i);
    CALLGRIND_TOGGLE_COLLECT;
    shell::MForm->MDXDraw.Surface().Data();
    CALLGRIND_TOGGLE_COLLECT;
}

// Every tick moves the selection, so every frame differs from the one before.
void AlternateSelection(int i) { shell::MenuSelected = 1 + (i % 2); }

// The tick that opens a screen from the main menu, where every tile of the frame changes:
// counted alone, each of them after the menu has settled again (not counted).
void EntryPhase(const char* name, shell::TMForm& form, void (*show)(), void (*close)()) {
    BeginPhase();
    for (int i = 0; i < PhaseTicks; ++i) {
        CALLGRIND_TOGGLE_COLLECT;
        shell::ShowMainMenu(1);
        Ticks(form, 3);
        shell::CloseMainMenu();
        show();
        CALLGRIND_TOGGLE_COLLECT;
        Ticks(form, 1);
        CALLGRIND_TOGGLE_COLLECT;
        close();
        CALLGRIND_TOGGLE_COLLECT;
    }
    EndPhase(name);
}

int RunTicks() {
    std::vector<uint8_t> from(platform::SurfaceWidth * platform::SurfaceHeight * 2, 1),
        to(from.size());
    BeginPhase();
    for (int i = 0; i < PhaseTicks; ++i) {
        std::memcpy(to.data(), from.data(), from.size());
        asm volatile("" : : "r"(to.data()) : "memory");
    }
    EndPhase("memcpy");

    platform::sdl::TMachine machine;
    shell::TMForm form(machine.Backend());
    form.Application().Create();
    Phase("menu_repeat", form);
    Phase("menu_changed", form, AlternateSelection);
    shell::CloseMainMenu();
    shell::ShowHelp();
    Phase("help", form);
    shell::CloseHelp();
    shell::ShowHighScores();
    Phase("high_scores", form);
    shell::CloseHighScores();
    EntryPhase("help_first", form, shell::ShowHelp, shell::CloseHelp);
    EntryPhase("high_scores_first", form, shell::ShowHighScores, shell::CloseHighScores);
    // One seed for every run, so that two runs play the same game and their counts compare.
    shell::Randomize(1);
    world::StartGame();
    Ticks(form, 100, FillPools); // past the level's opening
    Phase("game_full", form, FillPools);
    Phase("game_full_redrawn", form, FillPoolsAndRedrawAll);
    int counts[6] = {};
    for (int i = 1; i <= world::PlatformSlots; ++i) counts[0] += world::PlatformUsed[i];
    for (int i = 1; i <= world::CloudSlots; ++i) counts[1] += world::CloudUsed[i];
    for (int i = 1; i <= world::WallSlots; ++i) counts[2] += world::WallUsed[i];
    for (int i = 1; i <= world::LevelItemSlots; ++i) counts[3] += world::LevelItemUsed[i];
    for (int i = 1; i <= world::MonsterSlots; ++i) counts[4] += world::MonsterUsed[i];
    for (int i = 1; i <= world::BulletSlots; ++i) counts[5] += world::BulletUsed[i];
    std::printf("after the game ticks: %d platforms, %d clouds, %d walls, %d items, %d monsters, "
                "%d bullets; dialog %d, screen %d\n",
                counts[0], counts[1], counts[2], counts[3], counts[4], counts[5],
                static_cast<int>(world::GameDialog), static_cast<int>(shell::CurrentScreen));
    std::fflush(stdout);
    _exit(0);
}

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A start-up as the game's: the machine, the window, the data, until a frame is shown.
[[noreturn]] void StartUpOnce() {
    platform::sdl::TMachine machine;
    shell::TMForm form(machine.Backend());
    machine.Run(form.Application(), [&] { return machine.Display().FramesShown() > 0; });
    _exit(0);
}

int RunStartUps(const char* self, int count) {
    for (int i = 0; i < count; ++i) {
        const double start = NowMs();
        const pid_t child = fork();
        if (child == 0) {
            execl(self, self, "startup-once", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
        std::printf("%.1f\n", NowMs() - start);
    }
    return 0;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int RunIdle(double seconds) {
    platform::sdl::TMachine machine;
    shell::TMForm form(machine.Backend());
    const double start = NowMs();
    double windowStart = 0, cpuStart = 0;
    machine.Run(form.Application(), [&] {
        const double now = NowMs();
        if (windowStart == 0 && now - start >= 2000) {
            windowStart = now;
            cpuStart = CpuSeconds();
        }
        return windowStart != 0 && now - windowStart >= seconds * 1000;
    });
    const double wall = (NowMs() - windowStart) / 1000, cpu = CpuSeconds() - cpuStart;
    std::printf("%.2f %.2f %.2f\n", wall, cpu, 100 * cpu / wall);
    std::fflush(stdout);
    _exit(0);
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "ticks") return RunTicks();
    if (mode == "startup") return RunStartUps(argv[0], argc > 2 ? std::atoi(argv[2]) : 5);
    if (mode == "startup-once") StartUpOnce();
    if (mode == "idle") return RunIdle(argc > 2 ? std::atof(argv[2]) : 20);
    std::fprintf(stderr, "usage: pyrewick_bench ticks | startup N | idle SECONDS\n");
    return 2;
}
