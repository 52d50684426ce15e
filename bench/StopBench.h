#pragma once
// How fast a job ends when it is stopped (through the runner and through velbrask-run),
// and when velbrask-run feeds an endless input to a job that reads three lines.

void JobControlSection(bool quick);
