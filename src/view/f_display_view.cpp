// display_view: not built yet.
#include "view/view.h"

void display_view()
{
}
