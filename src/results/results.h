// Results: the participation ranking, the results panel and the MPF report.
#pragma once

int show_res(int panel, int control, int event, void* callback_data, int event_data1,
             int event_data2);
int res_node_list(int panel, int control, int event, void* callback_data, int event_data1,
                  int event_data2);
int res_limit(int panel, int control, int event, void* callback_data, int event_data1,
              int event_data2);
int res_close(int panel, int control, int event, void* callback_data, int event_data1,
              int event_data2);
int res_save(int panel, int control, int event, void* callback_data, int event_data1,
             int event_data2);
