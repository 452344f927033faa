// Resource ids of the widget tests' own resources, clear of the program's.
#pragma once

#define IDR_TEST_PICTURE    4001
#define IDR_TEST_SMALL      4002
#define IDR_TEST_NOT_IMAGE  4003
#define IDR_TEST_EMPTY      4004
#define IDR_TEST_MISSING    4099

#define IDB_TEST_SKIN       4010
#define IDB_TEST_MISSING    4098
#define IDB_TEST_PICTURE    4011

#define IDD_TEST_HOST       4100
