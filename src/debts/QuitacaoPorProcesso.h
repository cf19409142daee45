#pragma once

#include <QString>

// Whether a settled debt (D029 = 3) was settled by an administrative
// process, as the occurrences record it: on its execution (reason 139 of
// kind "KOPR", reverted by 140) or on the debt itself (215 of kind "KOCD",
// reverted by 216). A settlement holds while the latest settling
// occurrence is newer (a greater number) than the latest reverting one; a
// missing occurrence counts as 0.
//
// The fragments are conditions over a row of KOLT_LDIVIDA named by alias,
// fixed text with no value of the caller's in it.

// The execution's settlement holds.
QString QuitacaoPorExecucaoVale(const QString &alias);
// The debt's own settlement holds.
QString QuitacaoPorDividaVale(const QString &alias);
// Either holds.
QString QuitacaoPorProcessoVale(const QString &alias);
