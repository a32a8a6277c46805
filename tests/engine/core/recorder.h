/*
 * Lets tests compare lifecycle steps as one line of text. Each recorder appends its label and the
 * step to a journal it does not own, so several recorders share one order of events, and a test
 * takes the text out between actions.
 */
#pragma once
// A component that writes each lifecycle step it receives into a shared journal, as "name:step".
#include <stdexcept>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine::testing {

struct Journal {
    std::string text;
    void Write(const std::string& entry) {
        if (!text.empty()) text += ' ';
        text += entry;
    }
    // Returns the text and leaves the journal empty, so the next Take covers only later steps.
    std::string Take() { return std::exchange(text, {}); }
};

class Recorder : public Component {
public:
    explicit Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {
        DeclareMethod("Ping", &Recorder::Ping);
    }
    std::string throwIn;  // a step name that throws
    bool recordFrames = true;

    void Ping() { Record("ping"); }

protected:
    void Awake() override { Record("awake"); }
    void OnEnable() override { Record("enable"); }
    void Start() override { Record("start"); }
    void Update() override {
        if (recordFrames) Record("update");
    }
    void LateUpdate() override {
        if (recordFrames) Record("late");
    }
    void OnDisable() override { Record("disable"); }
    void OnDestroy() override { Record("destroy"); }

private:
    void Record(const std::string& step) {
        // Writing comes before throwing, so a step that fails is still on record.
        journal_->Write(label_ + ":" + step);
        if (step == throwIn) throw std::runtime_error(label_ + " failed in " + step);
    }
    Journal* journal_;
    std::string label_;
};

}  // namespace engine::testing
