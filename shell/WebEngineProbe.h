#pragma once

#include <QString>

// Whether the web engine is probed on a system of this product version text:
// those beginning with "7" or "10".
bool shouldProbeWebEngine(const QString &strProductVersion);
// Runs the probe program (no arguments) for at most 1000 ms: true when it ended
// in time with exit code 0. A program that cannot be started counts as failed.
bool probeWebEngine(const QString &strProbeProgram);
// Whether the web engine's sandbox must be off for a process of this effective
// user: only root, where the engine refuses to start with it.
bool webEngineSandboxMustBeOff(uint nEffectiveUid);
// Switches the web engine's sandbox off where it must be and, on a system that needs the probe
// and fails it, chooses OpenGL ES (on Windows only). Returns whether the probe
// asked for OpenGL ES. Call before the application object exists.
bool prepareWebEngine(const QString &strProductVersion, const QString &strProbeProgram);
