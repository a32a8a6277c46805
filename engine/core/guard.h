#pragma once
// The error boundary of a component step: an exception thrown out of `step` is written to the log
// with the component, its object and the step's name, and goes no further.
#include <exception>
#include <string_view>

namespace engine {

class Component;

void ReportStepFailure(const Component* component, std::string_view step, std::string_view what);

/// Runs `body`; returns false when it threw (the failure is logged).
template <typename F>
bool Guard(const Component* component, std::string_view step, F&& body) noexcept {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        ReportStepFailure(component, step, e.what());
    } catch (...) {
        ReportStepFailure(component, step, "unknown exception");
    }
    return false;
}

}  // namespace engine
