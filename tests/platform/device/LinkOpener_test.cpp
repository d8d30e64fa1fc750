// Opening a link: what counts as opened, on a desktop whose xdg-open may find no handler.
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "platform/device/Device.h"
#include "support/EngineFixture.h"

namespace {

using engine::Device;

class LinkOpenerTest : public testing_support::EngineTest {
 protected:
  LinkOpenerTest() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    setenv("PATH", dir_.path().c_str(), 1);  // only the stand-in xdg-open below is found
  }
  ~LinkOpenerTest() override { setenv("PATH", oldPath_.c_str(), 1); }

  // An xdg-open that ends with `status`, as the real one does when it found (0) or lacked a handler.
  void xdgOpenExits(int status) {
    const auto script = dir_.path() / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nexit " << status << "\n";
    chmod(script.c_str(), 0755);
  }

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

}  // namespace
