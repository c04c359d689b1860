#pragma once
// The kinds of element a layout screen is made of.

enum class GUIObjectType { Box = 0, Label = 1, Button = 2, VerticalScrollBox = 3, Array = 4 };
