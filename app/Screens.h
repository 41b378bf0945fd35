#pragma once

// Each library registers its screens with the Navigator.
void registerCoreScreens();
void registerSecurityScreens();
void registerMapScreens();
void registerServiceScreens();
