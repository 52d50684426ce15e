#pragma once
// The window's controls as LoadSettings and SaveSettings see them, with the job's options
// that the window shows no control for held by the logic: a loaded option is kept and
// saved again, and reaches the job that Execute runs.
#include "SettingsFile.h"

class ControlsWithOptions : public SettingsControls {
  public:
    ControlsWithOptions(SettingsControls& controls, bool& color)
        : controls_(controls), color_(color) {}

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
        if (option == JobOption::Color)
            return color_;
        return controls_.GetOption(option);
    }
    void SetOption(JobOption option, bool value) override {
        if (option == JobOption::Color)
            color_ = value;
        else
            controls_.SetOption(option, value);
    }

  private:
    SettingsControls& controls_;
    bool& color_;
};
