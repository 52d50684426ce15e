#pragma once
// The window's controls as LoadSettings and SaveSettings see them, the job's options
// included: each option is the check box the window's table gives it (OptionControl), so
// a loaded option shows, is saved again and reaches the job that Execute runs.
#include "WindowControls.h"
#include "WindowDescription.h"

class ControlsWithOptions : public SettingsControls {
  public:
    explicit ControlsWithOptions(WindowControls& controls) : controls_(controls) {}

    std::string GetText(SettingKey key) override { return controls_.GetText(key); }
    void SetText(SettingKey key, const std::string& value) override {
        controls_.SetText(key, value);
    }
    int GetInteger(SettingKey key) override { return controls_.GetInteger(key); }
    void SetInteger(SettingKey key, std::int32_t value) override {
        controls_.SetInteger(key, value);
    }
    bool GetFlag(SettingKey key) override { return controls_.GetFlag(key); }
    void SetFlag(SettingKey key, bool value) override { controls_.SetFlag(key, value); }
    void SetCaption(const std::string& caption) override { controls_.SetCaption(caption); }

    std::optional<bool> GetOption(JobOption option) override {
        return controls_.ControlChecked(OptionControl(option).Name);
    }
    void SetOption(JobOption option, bool value) override {
        controls_.SetControlChecked(OptionControl(option).Name, value);
    }

  private:
    WindowControls& controls_;
};
