// Sessions: a model state together with the ui panels that belong to it, held apart from the
// global ones, so that one process can keep several bodies open while every command works on
// the one global model and the global panels. A session is made current for the time of a call
// by swapping it with the global state; the swap moves tables and panels, it copies none.
#pragma once

#include "model/model.h"
#include "ui/ui_state.h"

#include <memory>
#include <vector>

struct session {
    model_state model{};                           // zero until a command sets it up
    std::vector<std::unique_ptr<ui_panel>> panels; // the panels' own state: lists, fields
    int active_panel = 0;
};

// Exchanges `s` with the global model state and the ui layer's panels and active panel.
void swap_session(session* s);

// Makes `s` the current session until the scope ends (also when an exception leaves it).
class session_scope {
  public:
    explicit session_scope(session* s) : s_(s) {
        swap_session(s_);
    }
    ~session_scope() {
        swap_session(s_);
    }
    session_scope(const session_scope&) = delete;
    session_scope& operator=(const session_scope&) = delete;

  private:
    session* s_;
};
