#pragma once

#include "Q_Padrao.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

class TConjuntoDados;

// The rules of the audit viewer: the lines of UVE_AUDITORIA of a period
// filtered by user, module and a piece of text, the check for new lines
// while monitoring, the modules a user may audit and the printed list.

// What the clerk chose. Every value is bound; the text is matched literally
// anywhere in the line.
struct TFiltroAuditoria
{
    QDate Inicio;
    QDate Fim;
    bool TemUsuario = false;
    int Usuario = 0;
    QString Modulo;   // empty: every module
    QString Texto;    // empty: any text

    // A user, a module or a text was chosen (the period alone is not enough).
    bool TemCondicao() const;
};

// The message when no condition was chosen.
inline const QString MsgSelecioneCondicao = QStringLiteral("Selecione alguma condição antes de Continuar");

// Opens the list (fields DATA_OCORRENCIA, MODULO, NOME, NOME_COMPUTADOR,
// OCORRENCIA, ID_ESTABELECIMENTO and REFERENCIAL) on the lines of the whole
// days from Inicio to Fim that match the filter, ordered by time and, within
// one instant, by number. Without a condition it leaves the list as it was
// and throws ERecusa ("Atenção", MsgSelecioneCondicao).
void AbrirAuditoria(TConjuntoDados &lista, const QString &conexao, const TFiltroAuditoria &filtro);

// The time of the latest line of the list; null when it is empty.
QDateTime UltimaOcorrencia(const TConjuntoDados &lista);

// What the monitor compares: how many lines the list holds and the highest
// number among them.
struct TMarcaAuditoria
{
    int Linhas = 0;
    qint64 UltimoReferencial = 0;
};
TMarcaAuditoria MarcaDaLista(const TConjuntoDados &lista);

// The table holds lines of the period matching the filter that the list
// marked by marca does not show. Lines are told apart by number, not by
// time: a line written in the same instant as the last one shown, or
// committed after later lines (its time is when its transaction wrote it),
// is still found.
bool ExistemNovasLinhas(const QString &conexao, const TFiltroAuditoria &filtro, const TMarcaAuditoria &marca);

// The modules (code, name) the user may audit: those where he has a rights
// row; every module for the suite supervisor. Ordered by code.
QList<QPair<QString, QString>> ModulosAuditaveis(const QString &conexao, int codigoUsuario, bool supervisor);

// "Relatório de Auditoria": the lines of the list, landscape.
class TQReport1L_Auditoria : public TQ_Padrao_L
{
public:
    explicit TQReport1L_Auditoria(TConjuntoDados &lista);

protected:
    double AlturaTitulosColunas() const override { return 6; }
    void DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area) override;
    double AlturaDetalhe() const override { return 5; }
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override;
};
