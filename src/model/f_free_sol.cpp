// free_sol: releases v_sol and sol_case (the load case they were computed with) when
// sol_flag is 1 and clears the flag; in every case dims MAIN_SHOW_RES, since no solution can be
// shown any more.
#include "model/model.h"
#include "ui/ui.h"

template <typename T> static void release(T& v) {
    T().swap(v);
}

void free_sol() {
    if (model.sol_flag == 1) {
        release(model.v_sol);
        model.sol_case = load_case{};
        model.sol_flag = 0;
    }
    SetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, 1);
}
