// Opening a link: what counts as opened, on a desktop whose xdg-open may find no handler.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "platform/device/Device.h"
#include "platform/device/ProcessEnvironment.h"
#include "support/EngineFixture.h"

namespace {

using engine::Device;

class LinkOpenerTest : public testing_support::EngineTest {
 protected:
  LinkOpenerTest() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    setenv("PATH", dir_.path().c_str(), 1);  // only the stand-in xdg-open below is found
  }
  ~LinkOpenerTest() override { setenv("PATH", oldPath_.c_str(), 1); }

  // An xdg-open that ends with `status`, as the real one does when it found (0) or lacked a
  // handler, after running `first`.
  void xdgOpenExits(int status, const std::string& first = "") {
    const auto script = dir_.path() / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n" << first << "\nexit " << status << "\n";
    chmod(script.c_str(), 0755);
  }
  std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }

 private:
  std::string oldPath_;
};

TEST_F(LinkOpenerTest, TheOpenersExitStatusDecides) {
  EXPECT_FALSE(Device::openURL("market://details?id=com.stuntway.game")) << "no xdg-open at all";
  xdgOpenExits(4);
  EXPECT_FALSE(Device::openURL("market://details?id=com.stuntway.game")) << "no handler for market links";
  xdgOpenExits(0);
  EXPECT_TRUE(Device::openURL("https://apps.example.com/store"));
  EXPECT_FALSE(Device::openURL("file:///etc/passwd")) << "refused before any opener";
  Device::setLinkFailure(true);
  EXPECT_FALSE(Device::openURL("https://apps.example.com/store"));

  std::vector<bool> outcomes;
  for (const auto& l : Device::linkOpens()) outcomes.push_back(l.opened);
  EXPECT_EQ(outcomes, (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(Device::linkOpens()[3].url, "file:///etc/passwd");
}

TEST_F(LinkOpenerTest, TheBrowserGetsThePlayersEnvironmentNotTheGames) {
  setenv("XCOMPOSEFILE", "/home/p/.XCompose", 1);
  engine::overrideEnvironmentForThisProcess("XCOMPOSEFILE", "/dev/null");
  xdgOpenExits(0, "echo \"$XCOMPOSEFILE\" > '" + file("seen").string() + "'");
  ASSERT_TRUE(Device::openURL("https://apps.example.com/store"));
  std::string seen;
  std::getline(std::ifstream(file("seen")), seen);
  EXPECT_EQ(seen, "/home/p/.XCompose");
}

}  // namespace
