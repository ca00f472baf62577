// center_zoom: not built yet.
#include "view/view.h"

void center_zoom(int)
{
}
