/*
 * Loads the audit lines into a dataset, detects when that dataset has gone stale and prints it.
 * One filter drives both queries: audv_Condicao writes the placeholders and audv_Vincular supplies
 * their values, so the two must test the filter in the same way. To monitor, a caller opens the
 * list, takes its mark with MarcaDaLista and passes that mark with the same filter to
 * ExistemNovasLinhas; another filter would make the comparison meaningless. The report reads its
 * cells from the dataset it was given.
 */
#include "AuditoriaSistemas.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "ExportaGrade.h"
#include "PaginaRelatorio.h"

#include <QTime>

#include <algorithm>

namespace {

// The left join keeps lines whose user has no row in UVE_USUARIOS, with a null NOME. The text ends
// inside the where clause so that further conditions can be appended with "and".
const QString audv_SQLLista = QStringLiteral(
    "select A.DATA_OCORRENCIA, A.MODULO, U.NOME, A.NOME_COMPUTADOR, A.OCORRENCIA, A.ID_ESTABELECIMENTO, "
    "A.REFERENCIAL "
    "from UVE_AUDITORIA A left join UVE_USUARIOS U on (A.CODIGO_USUARIO = U.CODIGO_USUARIO) "
    "where (A.DATA_OCORRENCIA >= :INICIO and A.DATA_OCORRENCIA < :FIM)");

// Longest text searched: the pattern must fit the column (200 characters).
constexpr int audv_MaximoTexto = 198;

// The conditions of the filter, placeholders only.
QString audv_Condicao(const TFiltroAuditoria &filtro)
{
    // A condition added here needs its value in audv_Vincular under the same test, or a
    // placeholder stays unbound.
    QString condicao;
    if (filtro.TemUsuario)
        condicao += QStringLiteral(" and A.CODIGO_USUARIO = :USUARIO");
    if (!filtro.Modulo.isEmpty())
        condicao += QStringLiteral(" and A.MODULO = :MODULO");
    if (!filtro.Texto.isEmpty())
        condicao += QStringLiteral(" and A.OCORRENCIA like :TEXTO escape '\\'");
    return condicao;
}

// The setter is a parameter because the dataset and the query take their values through different
// methods.
template <class TAlvo>
void audv_Vincular(TAlvo &&definir, const TFiltroAuditoria &filtro)
{
    definir(QStringLiteral("INICIO"), QDateTime(filtro.Inicio, QTime(0, 0)));
    // The limit is midnight after the last day and is itself excluded: 1 to 3 March binds 1 March
    // 00:00 and 4 March 00:00, which takes in the whole of 3 March.
    definir(QStringLiteral("FIM"), QDateTime(filtro.Fim.addDays(1), QTime(0, 0)));
    if (filtro.TemUsuario)
        definir(QStringLiteral("USUARIO"), filtro.Usuario);
    if (!filtro.Modulo.isEmpty())
        definir(QStringLiteral("MODULO"), filtro.Modulo);
    // The text is cut before it is escaped, so the cut cannot part an escape character from the
    // one it protects.
    if (!filtro.Texto.isEmpty())
        definir(QStringLiteral("TEXTO"),
                QLatin1Char('%') + EscaparLike(filtro.Texto.left(audv_MaximoTexto)) + QLatin1Char('%'));
}

} // namespace

bool TFiltroAuditoria::TemCondicao() const
{
    return TemUsuario || !Modulo.isEmpty() || !Texto.isEmpty();
}

void AbrirAuditoria(TConjuntoDados &lista, const QString &conexao, const TFiltroAuditoria &filtro)
{
    if (!filtro.TemCondicao()) {
        throw ERecusa(QStringLiteral("Atenção"), MsgSelecioneCondicao);
    }
    lista.Fechar();
    lista.DefinirConexao(conexao);
    lista.DefinirSQL(audv_SQLLista + audv_Condicao(filtro) + QStringLiteral(" order by A.DATA_OCORRENCIA, A.REFERENCIAL"));
    audv_Vincular([&lista](const QString &nome, const QVariant &valor) { lista.DefinirParametro(nome, valor); },
                  filtro);
    lista.Abrir();
    // The order is ascending, so the last row is the newest line.
    lista.Ultimo();
}

QDateTime UltimaOcorrencia(const TConjuntoDados &lista)
{
    QDateTime ultima;
    const int coluna = lista.IndiceCampo(QStringLiteral("DATA_OCORRENCIA"));
    // A missing column (negative index) skips the loop and gives a null time. Every row is
    // compared, so the result does not depend on the order of the list.
    for (int linha = 0; coluna >= 0 && linha < lista.rowCount(); ++linha) {
        const QDateTime valor = lista.index(linha, coluna).data(Qt::EditRole).toDateTime();
        if (valor.isValid() && (!ultima.isValid() || valor > ultima))
            ultima = valor;
    }
    return ultima;
}

TMarcaAuditoria MarcaDaLista(const TConjuntoDados &lista)
{
    TMarcaAuditoria marca;
    marca.Linhas = lista.rowCount();
    const int coluna = lista.IndiceCampo(QStringLiteral("REFERENCIAL"));
    // Without the column the highest number stays 0, its initial value.
    for (int linha = 0; coluna >= 0 && linha < lista.rowCount(); ++linha)
        marca.UltimoReferencial =
            std::max(marca.UltimoReferencial, lista.index(linha, coluna).data(Qt::EditRole).toLongLong());
    return marca;
}

bool ExistemNovasLinhas(const QString &conexao, const TFiltroAuditoria &filtro, const TMarcaAuditoria &marca)
{
    // Lines are only added (and seldom purged): the list is stale when the
    // count or the highest number of the matching lines differs from its own.
    TConsulta c(conexao);
    // The join to the users is left out because no condition reads it.
    c.Preparar(QStringLiteral("select count(*), max(A.REFERENCIAL) from UVE_AUDITORIA A "
                              "where (A.DATA_OCORRENCIA >= :INICIO and A.DATA_OCORRENCIA < :FIM)")
               + audv_Condicao(filtro));
    audv_Vincular([&c](const QString &nome, const QVariant &valor) { c.Vincular(nome, valor); }, filtro);
    c.Executar();
    if (!c.Proximo())
        return false;
    return c.Valor(0).toInt() != marca.Linhas || c.Valor(1).toLongLong() != marca.UltimoReferencial;
}

QList<QPair<QString, QString>> ModulosAuditaveis(const QString &conexao, int codigoUsuario, bool supervisor)
{
    TConsulta c(conexao);
    if (supervisor) {
        c.Preparar(QStringLiteral("select MODULO, NOME_MODULO from UVE_MODULOS order by MODULO"));
    } else {
        // With exists, a module appears once even if the user has several rights rows for it.
        c.Preparar(QStringLiteral("select AM.MODULO, AM.NOME_MODULO from UVE_MODULOS AM where exists "
                                  "(select 1 from UVE_ACESSOS_USUARIO AAU where AAU.CODIGO = :CODIGO "
                                  "and AAU.MODULO = AM.MODULO) order by AM.MODULO"));
        c.Vincular(QStringLiteral("CODIGO"), codigoUsuario);
    }
    c.Executar();
    QList<QPair<QString, QString>> modulos;
    while (c.Proximo())
        modulos.append({c.Valor(0).toString(), c.Valor(1).toString()});
    return modulos;
}

// ---- The printed list

namespace {

struct TColunaAuditoria
{
    const char16_t *Titulo;
    const char16_t *Campo;
    double Largura;   // millimetres
};

// Titles and cells both walk this table, which keeps them aligned. The widths add up to 276 mm, so
// widening one column pushes the later ones to the right.
const TColunaAuditoria audv_Colunas[] = {
    {u"Data", u"DATA_OCORRENCIA", 34}, {u"Usuário", u"NOME", 28},     {u"Equipamento", u"NOME_COMPUTADOR", 30},
    {u"Módulo", u"MODULO", 14},        {u"Ocorrência", u"OCORRENCIA", 150}, {u"Id. Estab.", u"ID_ESTABELECIMENTO", 20},
};

} // namespace

TQReport1L_Auditoria::TQReport1L_Auditoria(TConjuntoDados &lista)
    : TQ_Padrao_L()
{
    // Only the address is kept: the list must outlive the report.
    DataSet = &lista;
    ReportTitle = QStringLiteral("Relatório de Auditoria");
    NomeRelatorio.Caption = QStringLiteral("UVE - 010");
}

void TQReport1L_Auditoria::DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area)
{
    double x = area.left();
    for (const TColunaAuditoria &coluna : audv_Colunas) {
        pagina.Texto(QRectF(x, area.top(), coluna.Largura, area.height()), QString::fromUtf16(coluna.Titulo),
                     FonteRelatorio(8, true));
        x += coluna.Largura;
    }
}

void TQReport1L_Auditoria::DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area)
{
    double x = area.left();
    for (const TColunaAuditoria &coluna : audv_Colunas) {
        const QString texto = TextoCelula(DataSet->Valor(QString::fromUtf16(coluna.Campo)));
        // One millimetre less than the column keeps neighbouring texts apart.
        pagina.Texto(QRectF(x, area.top(), coluna.Largura - 1, area.height()), texto, FonteRelatorio(8));
        x += coluna.Largura;
    }
}
