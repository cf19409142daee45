#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class TConjuntoDados;

// The rules of the formula run screen ("Processar Fórmulas") that need no
// window: which kinds it offers, the statements of its lists, how the
// target records of a run are selected, what it checks before a run, and
// the texts it leaves behind (log file, final message, audit lines).
namespace RegrasProcessamento {

// Title of the screen's warnings.
inline const QString TituloAtencao = QStringLiteral("Atenção!!!");
// The table of descriptive texts that words the findings of a formula.
inline constexpr int TabelaErrosFormula = 76;
// The access key that lets a clerk run a formula.
inline const QString ChaveDeAcesso = QStringLiteral("KOLT_GERE_PFORM");

// ---- Kinds

struct TTipoOferecido {
    int Codigo = 0;
    QString Nome;
};

// Whether the module parameter EFRMCANC (default "N") lets the screen run
// the cancellation of fiscal-execution agreements.
bool CancelamentoPermitido(const QString &modulo);

// The kinds of the module in catalogue order (the catalogue must be
// filled), without the agreement kinds, which have windows of their own,
// and without the cancellation kind unless cancelamento.
QList<TTipoOferecido> TiposOferecidos(const QString &modulo, bool cancelamento);

// ---- Lists of the screen

// Active formulas of a module and kind that have lines and no past
// validity, by name. Parameters XMOD, XTIPO, DTATUAL.
void PrepararFormulas(TConjuntoDados &dados, const QString &modulo, int tipo, const QDateTime &agora);
// The lines of a formula (parameter CODIGO), in order.
QString SqlLinhas();
// The main table ("Principal", 0) and the sub-dictionaries of tabelaPai
// marked as collection points.
void PrepararPontosCobranca(TConjuntoDados &dados, const QString &tabelaPai);
// The findings of a formula with the wording of their codes, by
// identification.
void PrepararOcorrencias(TConjuntoDados &dados, const QString &modulo, int codigo);
// Clears the findings a formula left in an earlier run.
void LimparOcorrencias(const QString &modulo, int codigo);

// ---- Filters

// The key field the dictionary grid uses for a table: CAMPO_CHAVE of its
// row in UVE_DICIONARIO_TABELAS, else REFERENCIAL when the table has it,
// else empty.
QString CampoChaveTabela(const QString &tabela);

// A collection point's fixed filter: its current, active versions.
inline const QString FiltroPontoCobranca =
    QStringLiteral("((A.ATIVO = 1) and (A.DT_ALTERACAO IS NULL) and (A.ID_USUARIO IS NULL))");

// A composed filter that restricts something: not blank, "(0=0)", "(0=1)"
// nor "(1=0)".
bool FiltroAtivo(const QString &filtro);
// The dictionary's external filter for the kind's fixed filter and the
// clerk's filter (ExecutaFiltro).
QString FiltroExterno(const QString &filtroEstatico, const QString &filtro);
// The audit line of a filtering: "Ativou o Filtro (...). Resultado N
// registros" when active, else "Desativou o Filtro", after the window's
// audit prefix.
QString AuditoriaFiltro(const QString &auditoriaForm, bool ativo, const QString &externo, int registros);

// ---- Target records of a run

struct TAlvo {
    QString Tabela;          // the dictionary engine's table ("DIC_" + the point's table for a point)
    QString FiltroGrade;     // the engine's current filter (what the grid shows)
    QString FiltroExterno;   // the external filter
    QString CompTrab;        // competence restriction; empty for this module
    // Only the current record: its key field and value (bound, never
    // written into the text).
    bool Individual = false;
    QString CampoChave;
    QVariant ValorChave;
    // A collection point (Referencial above 0): the sub-dictionary and how
    // it links to the module's data table.
    int PontoReferencial = 0;
    QString TabelaDados;       // the module's data table
    QString CampoDadosLink;    // the data table's column that links to the point's rows
    QString FiltroExtraTipo;   // the kind's fixed filter
    bool ComCompetencia = false;
    QString Competencia;       // the current competence, when ComCompetencia
};

// The target statement and its parameters. Table and column names are
// checked to be plain identifiers (EKoltErro otherwise); the filters come
// from the dictionary engine and the filter composer, which build them
// safely.
struct TConsultaAlvo {
    QString SQL;
    QVariantMap Parametros;
};
TConsultaAlvo ConsultaAlvo(const TAlvo &alvo);
// The data set of the targets, ready to open.
void PrepararAlvo(TConjuntoDados &dados, const TAlvo &alvo);

// ---- Checks before a run

// The formula names the tributes it processes (rows of ZEQ_FORMULA).
bool TemTributos(int codigo);
inline const QString MensagemSemTributos =
    QStringLiteral("Você deve selecionar quais tributos esta fórmula deve processar.");
inline const QString MensagemFiltroInvalido = QStringLiteral("Filtro inválido");
// The first obligatory output of the kind that no line of the formula
// assigns (names compared upper-cased); empty when all are.
QString ParametroFaltando(int tipo, const QStringList &resultados);
QString MensagemParametroObrigatorio(const QString &parametro);

// ---- After a run

// The log file of a formula: "Log da Fórmula <name>.txt" in the module's
// folder under the program's DATA folder, the name reduced to a safe base
// name.
QString ArquivoLog(const QString &caminhoPrograma, const QString &modulo, const QString &nomeFormula);
// The log's text: a heading and the lines.
QString TextoLog(const QStringList &log);
// Writes the log file (replacing an older one; folders are created) and
// gives its path. Throws EKoltErro when the file cannot be written.
QString GravarLog(const QString &caminhoPrograma, const QString &modulo, const QString &nomeFormula,
                  const QStringList &log);
// Elapsed milliseconds as "hh:nn:ss".
QString TempoDecorrido(qint64 milissegundos);
QString MensagemFinal(int registros, qint64 milissegundos, int erros);
QString TextoAuditoria(const QString &nomeFormula, const QString &nomeTipo, int codigo);

} // namespace RegrasProcessamento
