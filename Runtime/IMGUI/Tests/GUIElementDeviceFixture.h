#pragma once
// GUI elements drawn by cameras on the headless device: the camera device tests' fixture with
// the GUI element classes, a fresh requirement table and the built-in resources emptied after.

#include "TestSupport/CameraDeviceFixture.h"
#include "GUIElementTestSupport.h"

class GUIElementDeviceTest : public CameraDeviceTest
{
protected:
    void RegisterMoreClasses() override;
    void SetUp() override;
    void TearDown() override;
};
