#pragma once

// The debt register's routines start here.
