// dim_res_ctrls: not built yet.
#include "main/app.h"

void dim_res_ctrls(int)
{
}
