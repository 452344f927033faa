/*
 * Resource ids for the test dialog and its two controls.
 */
#pragma once
#define IDD_TEST        200
#define IDC_TEST_BUTTON 1001
#define IDC_TEST_TEXT   1002
