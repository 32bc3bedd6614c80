#pragma once

// Installs a terminate handler in place of the current one. When the process ends on an
// exception that nothing caught, it logs "Uncaught exception: <type>: <message>\n<call stack>"
// through the platform log, then calls the handler it replaced (which ends the process).
void InstallUncaughtExceptionHandler();
