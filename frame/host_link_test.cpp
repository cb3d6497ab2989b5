// The mode commands the host's thread sends at the end of a result, while the Multiplier
// window does not link to the host itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/module.h"
#include "platform/test_work_directory.h"

namespace {

// Records what the module asks of the host's automation object.
class FakeHostLink final : public HostLink {
 public:
  bool Connect() override {
    calls.push_back("connect");
    return running;
  }
  void Disconnect() override { calls.push_back("disconnect"); }
  void SendCommand(const std::string& command) override { calls.push_back(command); }
  std::optional<double> GetFrequency() override { return std::nullopt; }
  std::optional<std::string> GetEnteredCall() override { return std::nullopt; }

  bool running = true;
  std::vector<std::string> calls;
};

class HostModeCommands : public ::testing::Test {
 protected:
  TestWorkDirectory m_directory;
  FakeHostLink link_;
  CModule module_{{SystemEnv(), link_, NoModuleUi(), NoMultiplierWindow()}};
};

TEST_F(HostModeCommands, SentOnceConnected) {
  module_.GetResult(nullptr);
  EXPECT_EQ(link_.calls, (std::vector<std::string>{"connect", "<MODE:RTTY>", "<BAUDRATE:45.45>",
                                                   "disconnect"}));
  EXPECT_EQ(module_.g_bHostModeSent, 1);
  module_.GetResult(nullptr);
  EXPECT_EQ(link_.calls.size(), 4u) << "sent once per load";
}

TEST_F(HostModeCommands, NothingSentWithoutHostButTriedAgainLater) {
  link_.running = false;
  module_.GetResult(nullptr);
  EXPECT_EQ(link_.calls, (std::vector<std::string>{"connect", "disconnect"}));
  EXPECT_EQ(module_.g_bHostModeSent, 0);
  link_.running = true;
  module_.GetResult(nullptr);
  EXPECT_EQ(module_.g_bHostModeSent, 1);
}

TEST_F(HostModeCommands, LeftToTheWindowWhileTheMultiplierSettingIsOn) {
  module_.g_nUseMultiplier = 1;
  module_.GetResult(nullptr);
  EXPECT_TRUE(link_.calls.empty());
  EXPECT_EQ(module_.g_bHostModeSent, 0);
}

}  // namespace
