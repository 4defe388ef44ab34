// The game is deterministic across processes: the same drive in two fresh processes puts
// every object of the scene in exactly the same pose, bit for bit, at each second.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "headless_game.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "vehicle/test_driving/drive_session.h"

namespace {

constexpr int kSeconds = 20;

// 64-bit FNV-1a over the bytes of every object's world pose, in scene order.
uint64_t poseHash(platform::Scene& scene) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
    };
    for (const auto& object : scene.objects()) {
        platform::Vec3 position = object->transform().position();
        platform::Quat rotation = object->transform().rotation();
        mix(&position, sizeof position);
        mix(&rotation, sizeof rotation);
    }
    return hash;
}

// Drives car 0 round the test loop for kSeconds in this process: one hash per second.
std::vector<uint64_t> driveHashes() {
    testing_support::HeadlessOptions options;
    options.boot = false;
    testing_support::HeadlessGame game(options);
    auto car = vehicle::resolveCarTemplate(game.engine(), "0");
    if (!car) return {};
    auto session = vehicle::DriveSession::start(game.engine(), {.car = *car});
    if (!session) return {};
    std::vector<uint64_t> hashes;
    for (int t = 0; t < kSeconds; ++t) {
        game.engine().runFor(1.0);
        hashes.push_back(poseHash(game.scene()));
    }
    return hashes;
}

// The hashes of a drive run in a child process of its own.
std::vector<uint64_t> driveInAFreshProcess() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::vector<uint64_t> hashes = driveHashes();
        ssize_t bytes = ssize_t(hashes.size() * sizeof(uint64_t));
        _exit(write(fds[1], hashes.data(), size_t(bytes)) == bytes ? 0 : 1);
    }
    close(fds[1]);
    std::vector<uint64_t> hashes(kSeconds);
    size_t got = 0;
    ssize_t n;
    while (got < hashes.size() * sizeof(uint64_t) &&
           (n = read(fds[0], reinterpret_cast<char*>(hashes.data()) + got, hashes.size() * sizeof(uint64_t) - got)) > 0)
        got += size_t(n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (got != hashes.size() * sizeof(uint64_t)) return {};
    return hashes;
}

TEST(Determinism, TheSameDriveInTwoProcessesGivesTheSamePosesEverySecond) {
    std::vector<uint64_t> first = driveInAFreshProcess();
    std::vector<uint64_t> second = driveInAFreshProcess();
    ASSERT_EQ(first.size(), size_t(kSeconds)) << "the drive ran";
    EXPECT_EQ(first, second);
    EXPECT_NE(first.front(), first.back()) << "the car moved, so the hash sees the drive";
}

}  // namespace
