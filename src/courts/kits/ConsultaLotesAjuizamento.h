#pragma once

#include "Banco.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class TConjuntoDados;

// A document of a filed execution as its filing XML names it: the petition
// and its CDAs, with the data of each CDA's debt.
struct TDocumentoProcesso
{
    QString Tipo;            // "Petição" or "CDA"
    QString Numero;
    QDate Data;
    double Valor = 0;
    QString NomeDocumento;   // the entry of the kit's archive
    QString Inscricao;
    QString Modulo;
    QString Exercicio;
    QString Tributo;
    QDate DtPrescricao;
    QVariant StDivida;
    QDate DtDivida;
};

// The stored kit of an execution's initial filing: the filing XML and the
// archive (the kit while unsent, the court's reply archive once filed).
struct TKitExecucao
{
    bool Existe = false;
    QByteArray Xml;
    QByteArray Zip;
};

// An execution taken out of its lot.
struct TRemocaoExecucao
{
    int IdExecucao = 0;
    bool Removida = false;   // false: sent or filed by hand, left in place
};

// The electronic lots as the lot consultation shows them: the lots with
// their counts and costs, the executions of a lot, the parties and
// documents of an execution, and what the clerk does there (removing
// executions not yet filed, archiving lots, exporting kits).
class TConsultaLotesAjuizamento
{
public:
    // The box of the filing legend painting a situation (1 to 7).
    static QString CaixaDaSituacao(int situacao);
    // The situations a filter code of the situational panel keeps (1
    // waiting for generation; 2 pending; 3 sent; 4 pending with errors);
    // empty for 0 (every lot).
    static QList<int> SituacoesDoFiltro(int codigo);
    // The filter of the lot list as the clerk reads it over the list: the
    // situations of the filter code and the current attorney, joined by
    // " e "; empty when nothing narrows the list.
    static QString LegendaDoFiltro(int codigo, int idProcurador);
    // The text of a kit's send status (null when the execution has no kit).
    static QString TextoSituacaoEnvio(const QVariant &stEnvio, int stExecucao);

    // The lot list (read whole): lots of KOLT in status 1 or more, the
    // archived ones too when arquivados; only those with an execution of
    // the attorney when idProcurador > 0; only the situations of the
    // filter code.
    static void PrepararLotes(TConjuntoDados &dados, bool arquivados, int idProcurador = 0, int codigoFiltro = 0);
    // The executions of a lot with their kit's send status.
    static void PrepararExecucoes(TConjuntoDados &dados, int idLote);
    // The parties of an execution.
    static void PrepararPartes(TConjuntoDados &dados, int idExecucao);
    // The kits whose sending ended at status 4, by lot and execution.
    static void PrepararErrosEnvio(TConjuntoDados &dados);

    static TKitExecucao LerKit(int idExecucao);
    // The documents named in the stored filing XML (the São Paulo court's
    // layout, else the Rio de Janeiro court's), each CDA with its debt.
    static QList<TDocumentoProcesso> Documentos(const QByteArray &xml, bool saoPaulo, int idExecucao);
    // The archive entry named, or empty bytes when it is not there.
    static QByteArray ArquivoDoKit(const QByteArray &zip, const QString &nome);

    // Takes the executions out of the lot, each in its own unit committed
    // before the next: an execution not sent (send status other than 1)
    // and waiting for filing (status 2) loses its debts' link, parties,
    // kits and proceedings; the lot goes to status 3 when its remaining
    // kits are all sent, or is deleted when nothing is left in it. A failure
    // ends the run there, that execution whole and the earlier ones removed.
    static QList<TRemocaoExecucao> RemoverExecucoes(int idLote, const QList<int> &execucoes);
    // Archives or brings back the lots, each audited.
    static void Arquivar(const QList<int> &lotes, bool arquivar);
    // The name "IDExecucao_<id>.zip" of an execution's exported kit.
    static QString NomeZip(int idExecucao);
    // Writes the execution's stored archive whole into the folder as
    // NomeZip; gives the file's path. EKoltErro when there is no archive.
    static QString ExportarZip(const QString &pasta, int idExecucao);

private:
    static bool RemoverExecucao(int idLote, int idExecucao);
    static void LerDivida(TDocumentoProcesso &documento, const QString &condicao, const TValoresSQL &valores);
};
