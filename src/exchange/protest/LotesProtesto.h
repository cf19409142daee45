#pragma once

#include "ArquivoProtesto.h"
#include "Banco.h"
#include "BancoSQL.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class IControleProgresso;
struct TParametrosProtesto;

// Protest lots (KOLT_PROTESTO): one remittance to the notaries' centre each,
// with its debts (KOLT_PROTESTO_DIVIDA). A debt has one row at most, in any
// lot; a row without DT_RETORNO is a debt under protest. Refusals are
// ERecusa titled with the action's caption; nothing is written then.

// TP_LOTE.
enum TSituacaoLoteProtesto {
    loteProtestoAberto = 0,
    loteProtestoGerado = 1,
    loteProtestoErro = 2,
    loteProtestoConfirmado = 3,
    loteProtestoProtestado = 4,
};
// "Aberto" ... "Protestado"; empty for any other value.
QString TextoSituacaoLoteProtesto(int situacao);

// The five error descriptions of a debt's answer as the composition shows
// them: joined by CR and trimmed; empty when nothing but separators is left.
QString TextoErrosProtesto(const QStringList &erros);

// The right every change of the protest window asks for.
inline constexpr const char *chaveGerenciaProtesto = "KOLT_GERE_PROTESTO";

struct TLoteProtesto
{
    int Id = 0;
    int Sequencia = 0;            // NSA; 0 while the lot has no file
    int Banco = 0;
    QString Conta;
    QDate Data;
    int Situacao = 0;
    QString Formato;
    QString NomeArquivo;

    // Debts may be added and removed, the file generated and the lot
    // deleted (states 0 and 2).
    bool Editavel() const { return Situacao == loteProtestoAberto || Situacao == loteProtestoErro; }
};

// What the generation needs besides the configuration.
struct TOpcoesGeracaoProtesto
{
    QDate VencimentoGuia;         // the guides' due date (attachments on)
    QString Pasta;                // a text lot's attachments go here (attachments on)
};

// How a generation ended.
struct TResultadoGeracaoProtesto
{
    int Sequencia = 0;
    QDate Data;
    QString NomeArquivo;
    int LoteErro = 0;             // the lot that took the debts without address; 0: none
    QStringList Recusadas;        // those debts and what their address lacks
    QStringList FalhasGuias;      // what the guide calculator could not make
    QString Titulo;               // the closing message and its caption
    QString Mensagem;
};

// The delivery address of debts, by the key of their origin: the
// registration key for properties and businesses (IPTU, PONF, BLQ), else
// the debtor. The statement is prepared once for every debt asked.
class TEnderecoEntregaProtesto
{
public:
    TEnderecoEntregaProtesto();
    ~TEnderecoEntregaProtesto();
    TEnderecoEntregaProtesto(const TEnderecoEntregaProtesto &) = delete;
    TEnderecoEntregaProtesto &operator=(const TEnderecoEntregaProtesto &) = delete;

    // Fills the debtor's address of the item (street, post code, city,
    // state, district); leaves them empty when the origin has none.
    void Preencher(TItemProtesto &item, const QString &modulo, const QString &inscricao, const QVariant &devedor);

private:
    TConsulta FConsulta;
};

class TLotesProtesto
{
public:
    // ERecusa ("Lote de protesto") when it does not exist.
    static TLoteProtesto Ler(int lote);

    // A new open lot with the configured bank, account and format; audits
    // it. Refuses (title "Salvar Lote") a configuration without bank or
    // account, listing both with where to fill them, and a bank the
    // financial institutions register lacks or keeps without agency; any
    // other failure is undone and refused with "Falha ao cadastrar o lote
    // de protesto".
    static int NovoLote(const TParametrosProtesto &parametros);

    // Puts into the lot the debts that meet the composer's condition (a
    // condition built by the filter composer, the only outside text that
    // reaches SQL, values quoted by TextoLiteralSQL) and are open, have an
    // origin key and a debtor, are not prescribed, are outside execution
    // unless execucao, and are in no protest lot; at most limite (0: no
    // limit). Holds the protest rows' lock (TravaDividasProtesto) for the
    // unit. Gives how many were added.
    static int AdicionarDividas(int lote, const QString &condicao, int limite, bool execucao,
                                const QString &conexao = AliasPadrao);

    // Takes the debts out of the lot (title "Remover Dívidas" when none
    // is given).
    static void RemoverDividas(int lote, const QList<int> &dividas);

    // Deletes an open or error lot with its debt rows, and audits it
    // (title "Excluir lote de protesto").
    static void Excluir(int lote);

    // Moves the debt out of the lot into the run's error lot: the first
    // call of a run (loteErro 0) creates it in state 2 with the bank,
    // account and format of the lot, and sets loteErro. Run inside the
    // caller's unit.
    static void Inconsistente(int lote, int divida, int &loteErro);
    // The same into the run's new open lot (state 0), for a debt the
    // notary's answer says was withdrawn.
    static void RemoverDivida(int lote, int divida, int &loteRemovidos);

    // The detail records' data of the lot, in debt order.
    static QList<TItemProtesto> Itens(int lote);

    // The lot's stored file text.
    static QString RetornaArquivo(int lote);

    // The file as written to disk: every line ended by CR LF; a text file in
    // Windows-1252, an XML file in the ISO-8859-1 it declares, with
    // character references for what that encoding lacks.
    static QByteArray BytesArquivo(const QString &texto);

    // Generates the lot's remittance file in one unit (see the .cpp). The
    // attachments of a text lot are written inside the unit and take their
    // names after the commit; a folder that cannot take them undoes it.
    static TResultadoGeracaoProtesto GerarArquivo(int lote, const TParametrosProtesto &parametros,
                                                  const TOpcoesGeracaoProtesto &opcoes,
                                                  IControleProgresso *progresso);
};
