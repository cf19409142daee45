#pragma once

#include <QString>
#include <QStringList>

// Installs the common tax module's server objects: one routine per object,
// named after it, that creates or replaces it on the main connection
// (AliasPadrao) from its script (ScriptsZEQ) in a transaction of its own.
// Each returns true when the object is installed. On a failure the
// transaction is rolled back and ERecusa (title "Erro de atualização de
// sistema", text msgProcedure) goes on to the upgrade step, which fails
// with it.
namespace ProcedimentosZEQ {

// The message of an object that could not be installed: %1 the object,
// %2 the server's error.
QString msgProcedure();

bool PROC_DRYX_ENDERECOS();
bool FATOR_VENC();
bool DIGITO_B10();
bool ADE_CRYPT();
bool ADE_DECRYPT();
bool CRYPTOSTR();
bool DESCRYPTOSTR();
bool GET_DEBITO_ANTECESSOR();
bool WEB_CERTIDAO_DEB();
bool PROC_KOLT_ENDERECOS();
bool ZEQ_DEFINE_CLASSIFICACAO();
bool API_CLASSIFICACAO_RECEITA();
bool PROC_PESSOA_BLOQUEADA();
bool DIAUTIL();

// The certificate set, in this order: FATOR_VENC, DIGITO_B10, ADE_CRYPT,
// ADE_DECRYPT, CRYPTOSTR, DESCRYPTOSTR, GET_DEBITO_ANTECESSOR and
// WEB_CERTIDAO_DEB; the first failure stops it.
bool ExecWEB_CERTIDAO_DEB();

// The tax modules whose account movements are classified: their movement
// triggers call ZEQ_DEFINE_CLASSIFICACAO.
QStringList ModulosComMovimentos();

// The before-insert trigger Modulo + "_MOVIMENTOS_ZEQ_TG01" on the module's
// movement table, which classifies each new movement's account by the
// tribute and competence year of its carnê (the current year when the
// carnê has none). Nothing when the module has no movement table.
// Failures are not reported here: they reach the step.
void CriarTriggerMovimentos(const QString &Modulo);

} // namespace ProcedimentosZEQ
