// display_info: on a commit (event 1) shows the about notice (about_text) in a message box
// titled "VELMORA". Returns 0.
#include "main/app.h"
#include "ui/ui.h"

int display_info(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT)
        MessagePopup("VELMORA", about_text());
    return 0;
}
