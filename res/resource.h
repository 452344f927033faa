// Resource, control and command ids of Lumivane.exe. Shared by the resource
// script and the code; the numbers are part of the program's interface.
#pragma once

// Dialog templates
#define IDD_ABOUTBOX            100
#define IDD_LUMIVANE_DIALOG     102
#define IDD_FORM1               138
#define IDD_FORM2               147

// Icon, strings, menu
#define IDR_MAINFRAME           128
#define IDS_ABOUTBOX            101
#define IDR_MENU_TRAY           153

// The manifest of the version 6 common controls, which the program activates
// itself: 3 is the manifest id the loader never acts on.
#define IDR_VISUAL_STYLES       3

// Strings of the code: texts it draws, shows or gives a screen reader
#define IDS_WARNING_TEXT        200
#define IDS_RAMP_REFUSED        201
#define IDS_TIP_CAPTION         202
#define IDS_TIP_DAY             203
#define IDS_TIP_DUSK            204
#define IDS_TIP_NIGHT           205
#define IDS_UPDATE_CAPTION      206
#define IDS_SLIDER_NAME         207
#define IDS_HOME_NAME           208
#define IDS_ARTICLES_NAME       209
#define IDS_ACTION_PRESS        210

// Bitmaps
#define IDB_POPUP_SKIN          129
#define IDB_POPUP_MASK          131
#define IDB_PANEL_MASK          140
#define IDB_PANEL_SKIN          141
#define IDB_CHANNEL_NORMAL      161
#define IDB_CHANNEL_ACTIVE      162
#define IDB_THUMB_NORMAL        163
#define IDB_THUMB_ACTIVE        164
#define IDB_LOGO                142
#define IDB_ARTICLES            143

// "PNG" resources
#define IDR_PNG_CLOSE           137
#define IDR_PNG_DIAL            149
#define IDR_PNG_DAY             150
#define IDR_PNG_DUSK            151
#define IDR_PNG_NIGHT           152

// The same pictures at 200 % ("PNG" resources): the one of resource N is
// N + 1000 (kDoubleSizeArt in the code)
#define IDR_PNG2X_POPUP_SKIN    1129
#define IDR_PNG2X_POPUP_MASK    1131
#define IDR_PNG2X_CLOSE         1137
#define IDR_PNG2X_PANEL_MASK    1140
#define IDR_PNG2X_PANEL_SKIN    1141
#define IDR_PNG2X_LOGO          1142
#define IDR_PNG2X_ARTICLES      1143
#define IDR_PNG2X_DIAL          1149
#define IDR_PNG2X_DAY           1150
#define IDR_PNG2X_DUSK          1151
#define IDR_PNG2X_NIGHT         1152
#define IDR_PNG2X_CHANNEL_NORMAL 1161
#define IDR_PNG2X_CHANNEL_ACTIVE 1162
#define IDR_PNG2X_THUMB_NORMAL  1163
#define IDR_PNG2X_THUMB_ACTIVE  1164

// Controls
#define IDC_POPUP_CLOSE         1002
#define IDC_WARNING_TEXT        1003
#define IDC_ARTICLES            1004
#define IDC_HOME                1005
#define IDC_LEVEL_SLIDER        1007

// Commands
#define IDM_ABOUTBOX            0x0010
#define ID_TRAY_EXIT            32771
#define ID_TRAY_AUTOSTART       32772
#define ID_TRAY_SCHEDULE        32773
#define ID_TRAY_PAUSE           32774

// Static texts of the About box that the code never addresses
#ifndef IDC_STATIC
#define IDC_STATIC              (-1)
#endif
