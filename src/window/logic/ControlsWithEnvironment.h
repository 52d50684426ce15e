#pragma once
// The window's controls and options as ControlsWithOptions has them, and the job's
// environment and time limit, which the window logic keeps (no control shows them).
#include "ControlsWithOptions.h"
#include "JobEnvironment.h"

#include <string>
#include <vector>

class ControlsWithEnvironment : public ControlsWithOptions {
  public:
    ControlsWithEnvironment(WindowControls& controls, JobEnvironment& environment)
        : ControlsWithOptions(controls), environment_(environment) {}

    std::optional<JobEnvironment> GetEnvironment() override { return environment_; }
    void SetEnvironment(const JobEnvironment& environment,
                        const std::vector<std::string>& skipped) override {
        environment_ = environment;
        Skipped = skipped;
    }
    // The lines of the file just loaded that could not be used.
    std::vector<std::string> Skipped;

  private:
    JobEnvironment& environment_;
};
