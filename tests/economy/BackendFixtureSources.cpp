// The backend tests' hub fixture and scripted service, built into this test program too.
#include "backend/FakeService.cpp"
#include "backend/HubFixture.cpp"
