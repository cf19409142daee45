#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// Small rules shared by the person and address classes: how their answer
// texts are joined and worded, and how a stored value is read.

// Items of a validation or of a failed save, each followed by ", " and a
// carriage return, the last separator dropped.
QString PessoasJuntarItens(const QStringList &itens);

// "Erro ao " + action + the entity's words + two carriage returns +
// "Erro: " + the message; the form every data module answers a failure in.
QString PessoasMensagemErro(const QString &acao, const QString &entidade, const QString &mensagem);

// The text of a duplicate found by a CPF, CNPJ or special code.
QString PessoasTextoDuplicado(const QVariant &idPessoa, const QVariant &nome);

// Checks a CPF or CNPJ (documento is "CPF" or "CNPJ") with the database's
// procedure ROJ_VALIDA_<documento>: empty when valid, otherwise the text the
// clerk reads.
QString PessoasValidarDocumento(const QString &documento, const QString &valor);

// The first other person holding a document: sql selects the person's id and
// name, binding :<documento> to valor and :<colunaId> to id (the row being
// edited, left out). Empty when there is none.
QString PessoasDocumentoDuplicado(const QString &sql, const QString &documento, const QString &valor,
                                  const QString &colunaId, int id);

// A stored text, null read as empty.
QString PessoasTexto(const QVariant &valor);
// A stored whole number; the default when null.
int PessoasInteiro(const QVariant &valor, int padrao);
// A stored date, invalid when null.
QDate PessoasData(const QVariant &valor);
// A date to bind: null when invalid.
QVariant PessoasDataOuNulo(const QDate &data);
// A whole number to bind: null when it is the "none" value given.
QVariant PessoasInteiroOuNulo(int valor, int nenhum);
QVariant PessoasPositivoOuNulo(int valor);
// "dd/mm/yyyy", empty for no date: how the memory writes a date.
QString PessoasDataStr(const QDate &data);

// Two values read from the same column at different times hold the same:
// nulls and empty texts are alike (the register writes an empty text as
// null), the rest compares as text.
bool PessoasMesmoValor(const QVariant &a, const QVariant &b);

// What the clerk reads when another user saved the person between load and
// save.
QString PessoasAlteradoPorOutro();

// Locks the stored row (until the transaction ends) and checks that its
// columns still hold what was loaded. Empty when they do; otherwise the
// text that tells the clerk another user changed or deleted it.
QString PessoasConferirGuardado(const QString &tabela, const QStringList &colunas, const QString &colunaChave,
                                int chave, const QVariantList &carregados);

// The cemetery module keeps each burial's requester name as text: the
// burials requested by `idSolicitante` take `nome`, each change remembered,
// dated `data`, in the burials' change memory. Nothing happens where the
// cemetery tables are absent. Runs in the caller's unit of work.
void PessoasAtualizarSolicitanteSepultamentos(const QVariant &idSolicitante, const QString &nome, const QDate &data);
