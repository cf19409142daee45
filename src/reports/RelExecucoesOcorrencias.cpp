/*
 * Queries the occurrences recorded on execution processes in a period, keeps them as rows in
 * memory and lays them out as a printed report. Filtrar composes the conditions, binds their
 * values and copies the result into FLinhas, counting the distinct processes on the way.
 * TfrmRelExecucoesOcorrencias holds a reference to that same object and reads its filter, rows and
 * count, so Filtrar has to complete with at least one row before Relatorio is called; Validar
 * throws ERecusa otherwise. The title and the process count are fixed when the layout is built, so
 * a new filter needs a new call of Relatorio.
 */
#include "RelExecucoesOcorrencias.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BandasLayout.h"
#include "Constantes.h"
#include "Excecoes.h"
#include "RelatorioLayout.h"
#include "RelatoriosPeriodo.h"

#include <QSet>

namespace {

using namespace BandasLayout;
using namespace RelatoriosPeriodo;

// Occurrences of execution processes ("KOPR") in the period, each with its
// process and the process's first debt: the lowest of the process, or of a
// split process (status 6) the lowest of its sibling of the same forum
// protocol with the lowest id that is not split. A process without debts
// gives no row. A process without number shows the greatest of its history
// (deleted).
const QString excoc_SQL = QStringLiteral(
    "select GE.ID_EXECUCAO, trim(GE.PR_EXECUCAO) as PR_EXECUCAO, GE.PR_EXECUCAO_ANO,\n"
    "  (select max(trim(h.PR_EXECUCAO) || '/' || cast(h.PR_EXECUCAO_ANO as varchar(4)))\n"
    "     from KOLT_EXECUCAO_HISTORICO h where h.ID_EXECUCAO = GE.ID_EXECUCAO) as PR_HISTORICO,\n"
    "  DIV.D019, GE.PROCESSO_CNJ, GE.STATUS, P.NOME_RAZAO, ao.DATA, U.NOME_COMPLETO, T.DS_TP_OCORRENCIA,\n"
    "  ao.HISTORICO\n"
    "from UVE_OCORRENCIAS ao\n"
    "  left join ZEQ_TP_OCORRENCIA T on (T.ID_TP_OCORRENCIA = ao.ID_TP_OCORRENCIA)\n"
    "  join KOLT_EXECUCAO GE on (GE.ID_EXECUCAO = ao.REF_ORIGEM)\n"
    // "+ 0": the least key is found by the filter's index, not by a walk of the primary key.
    "  join KOLT_LDIVIDA DIV on (DIV.D000 = (select min(d.D000 + 0) from KOLT_LDIVIDA d\n"
    "     where d.ID_EXECUCAO = case when GE.STATUS = 6\n"
    "       then (select min(g.ID_EXECUCAO + 0) from KOLT_EXECUCAO g where g.PT_FORUM = GE.PT_FORUM\n"
    "               and g.PT_FORUM_ANO = GE.PT_FORUM_ANO and g.STATUS <> 6)\n"
    "       else GE.ID_EXECUCAO end))\n"
    "  left join UVE_USUARIOS U on (U.CODIGO_USUARIO = ao.REF_USUARIO)\n"
    "  left join ROJ_PESSOA P on (P.ID_PESSOA = DIV.D067)\n"
    "where ao.TIPO = 'KOPR' and ao.DATA >= :INICIO and ao.DATA < :FIM%1\n"
    "order by ao.ID_TP_OCORRENCIA, ao.DATA, P.NOME_RAZAO");

} // namespace

const QString TOcorrenciasExecucoes::Nome = QStringLiteral("qryOcorrenciasExecucoes");

TOcorrenciasExecucoes::TOcorrenciasExecucoes()
    : FLinhas(Nome)
{
    // STATUSEXECUCAO keeps the numeric status and STATUS the text derived from it. Filtrar and the
    // report's columns refer to these fields by name, so a renamed field has to change in those
    // places too.
    CriarLinhas(FLinhas, {{QStringLiteral("ID_EXECUCAO"), QMetaType::Int},
                          {QStringLiteral("PROCESSO"), QMetaType::QString},
                          {QStringLiteral("INSCRICAO"), QMetaType::QString},
                          {QStringLiteral("PROCESSO_CNJ"), QMetaType::QString},
                          {QStringLiteral("STATUSEXECUCAO"), QMetaType::Int},
                          {QStringLiteral("STATUS"), QMetaType::QString},
                          {QStringLiteral("DEVEDOR_AJUIZADO"), QMetaType::QString},
                          {QStringLiteral("DATA"), QMetaType::QDateTime},
                          {QStringLiteral("NOME_USUARIO"), QMetaType::QString},
                          {QStringLiteral("DS_TP_OCORRENCIA"), QMetaType::QString},
                          {QStringLiteral("HISTORICO"), QMetaType::QString}});
    // Nine of the eleven fields get a label; STATUSEXECUCAO and HISTORICO get none. The labels
    // carry accents and so are decoded as UTF-8, while the field names are plain ASCII.
    const QList<std::pair<const char *, const char *>> rotulos{
        {"ID_EXECUCAO", "ID Execução"},          {"PROCESSO", "Processo / Ano"},   {"INSCRICAO", "Inscrição Origem"},
        {"PROCESSO_CNJ", "Processo CNJ"},        {"STATUS", "Status"},             {"DEVEDOR_AJUIZADO", "Devedor Ajuizado"},
        {"DATA", "Data Ocorrência"},             {"NOME_USUARIO", "Usuário"},      {"DS_TP_OCORRENCIA", "Tipo Ocorrência"}};
    for (const auto &[campo, rotulo] : rotulos)
        FLinhas.DefinirRotulo(QString::fromLatin1(campo), QString::fromUtf8(rotulo));
}

void TOcorrenciasExecucoes::Fechar()
{
    // FFiltro is left as it was, so Filtro() still returns the last choice after closing;
    // Filtrado() tells whether the rows belong to it.
    FLinhas.Esvaziar();
    FProcessos = 0;
    FFiltrado = false;
}

void TOcorrenciasExecucoes::Filtrar(const TFiltroExecucoesOcorrencias &filtro)
{
    // Closing first keeps rows from piling up over repeated calls. It also clears FFiltrado, so an
    // exception further down leaves the object unfiltered and Validar refuses it.
    Fechar();
    FFiltro = filtro;
    QString condicoes;
    if (!filtro.TiposOcorrencia.isEmpty()) {
        // Only parameter markers enter the SQL text; the values are bound below under the same
        // prefixes, K and C, and the list sizes must match. Occurrences narrow the result only
        // together with a kind: without kinds their list adds no condition.
        condicoes += QStringLiteral("\n  and ao.ID_TP_OCORRENCIA in ") +
                     ListaVinculada(QStringLiteral("K"), int(filtro.TiposOcorrencia.size()));
        if (!filtro.Ocorrencias.isEmpty())
            condicoes += QStringLiteral(" and ao.ID_OCORRENCIA in ") +
                         ListaVinculada(QStringLiteral("C"), int(filtro.Ocorrencias.size()));
    }
    const QString historico = filtro.Historico.trimmed();
    // Trimming serves only to decide whether there is a text to search for. The doubled backslash
    // reaches the SQL as a single one, and it has to be the escape character that EscaparLike puts
    // before the wildcards.
    if (!historico.isEmpty())
        condicoes += QStringLiteral("\n  and ao.HISTORICO like :HISTORICO escape '\\'");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(excoc_SQL.arg(condicoes));
    // The SQL tests DATA >= :INICIO and DATA < :FIM. Binding the last day itself at midnight would
    // drop that day's occurrences, hence the exclusive end: for a period ending 31/03 the bound
    // has to be 01/04.
    consulta.Vincular(QStringLiteral("INICIO"), Inicio(filtro.Inicio));
    consulta.Vincular(QStringLiteral("FIM"), FimExclusivo(filtro.Fim));
    if (!filtro.TiposOcorrencia.isEmpty()) {
        VincularLista(consulta, QStringLiteral("K"), Valores(filtro.TiposOcorrencia));
        VincularLista(consulta, QStringLiteral("C"), Valores(filtro.Ocorrencias));
    }
    // The text as typed, matched literally wherever it stands.
    if (!historico.isEmpty())
        consulta.Vincular(QStringLiteral("HISTORICO"), u'%' + EscaparLike(filtro.Historico) + u'%');
    consulta.Executar();
    QSet<int> processos;
    while (consulta.Proximo()) {
        // Values are read by position in the select list of excoc_SQL, from 0 (ID_EXECUCAO) to 11
        // (HISTORICO). A column added or moved there shifts the indexes used below.
        const int execucao = consulta.Valor(0).toInt();
        const QString numero = consulta.Valor(1).toString();
        // Number 123 of 2024 shows as "123/2024". With no number, the history's own "number/year"
        // is used with the mark appended, such as "45/2019(EXCLUÍDO)"; if the history is empty
        // too, only the mark remains.
        const QString processo = !numero.isEmpty()
                                     ? numero + u'/' + consulta.Valor(2).toString().left(4)
                                     : consulta.Valor(3).toString() + QStringLiteral("(EXCLUÍDO)");
        const int status = consulta.Valor(6).toInt();
        FLinhas.Adicionar();
        FLinhas.DefinirValor(QStringLiteral("ID_EXECUCAO"), execucao);
        FLinhas.DefinirValor(QStringLiteral("PROCESSO"), processo);
        FLinhas.DefinirValor(QStringLiteral("INSCRICAO"), consulta.Valor(4).toString().trimmed());
        FLinhas.DefinirValor(QStringLiteral("PROCESSO_CNJ"), consulta.Valor(5).toString().trimmed());
        FLinhas.DefinirValor(QStringLiteral("STATUSEXECUCAO"), status);
        // A status outside the table gives an empty text instead of an index out of range;
        // STATUSEXECUCAO still keeps the raw number.
        FLinhas.DefinirValor(QStringLiteral("STATUS"), status >= 0 && status < vt_Status_Processo_Execucao.Count()
                                                           ? vt_Status_Processo_Execucao.Texto(status)
                                                           : QString());
        FLinhas.DefinirValor(QStringLiteral("DEVEDOR_AJUIZADO"), consulta.Valor(7).toString().trimmed());
        FLinhas.DefinirValor(QStringLiteral("DATA"), consulta.Valor(8).toDateTime());
        FLinhas.DefinirValor(QStringLiteral("NOME_USUARIO"), consulta.Valor(9).toString().trimmed());
        FLinhas.DefinirValor(QStringLiteral("DS_TP_OCORRENCIA"), consulta.Valor(10).toString().trimmed());
        FLinhas.DefinirValor(QStringLiteral("HISTORICO"), consulta.Valor(11).toString());
        FLinhas.Gravar();
        // The set counts a process once however many occurrences it has: rows for processes 7, 7
        // and 9 give a count of 2.
        processos.insert(execucao);
    }
    FLinhas.Primeiro();
    FProcessos = int(processos.size());
    // Set last, so that the flag is true only after the rows and the count are complete.
    FFiltrado = true;
}

// Only a reference is kept, so the occurrences object must outlive this one.
TfrmRelExecucoesOcorrencias::TfrmRelExecucoesOcorrencias(TOcorrenciasExecucoes &ocorrencias)
    : FOcorrencias(ocorrencias)
{
}

// Defined here because the header only forward-declares TRelatorioLayout, and unique_ptr needs the
// complete type to delete it.
TfrmRelExecucoesOcorrencias::~TfrmRelExecucoesOcorrencias() = default;

void TfrmRelExecucoesOcorrencias::Validar(const TOcorrenciasExecucoes &ocorrencias)
{
    // The cast is needed because Linhas() has no const form; only the row count is read through
    // it.
    if (!ocorrencias.Filtrado() || const_cast<TOcorrenciasExecucoes &>(ocorrencias).Linhas().Quantidade() == 0)
        throw ERecusa(QStringLiteral("Atenção!!"), QStringLiteral("Não existem registros p/ geração do relatório \r"
                                                                 "Por favor, é necessário filtragem registros."));
}

QString TfrmRelExecucoesOcorrencias::Titulo(const QDate &inicio, const QDate &fim)
{
    return QStringLiteral("Relatório de Processos de Execução / Ocorrências por Período (") +
           inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
           fim.toString(QStringLiteral("dd/MM/yyyy")) + u')';
}

TRelatorioLayout &TfrmRelExecucoesOcorrencias::Relatorio()
{
    Validar(FOcorrencias);
    // Starting from an empty layout keeps a second call from adding its bands to those of the
    // first.
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = Titulo(FOcorrencias.Filtro().Inicio, FOcorrencias.Filtro().Fim);
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    const QString q = TOcorrenciasExecucoes::Nome;

    struct TColuna { const char *Titulo; const char *Campo; double X; double Largura; };
    // Each column is a caption, a field, a left edge and a width, with a gap of 1 between columns.
    // The last one ends at 224 + 53 = 277, the width given to the rules, so a wider column means
    // shifting those after it.
    const QList<TColuna> colunas{{"ID Execução", "ID_EXECUCAO", 0, 20},       {"Processo / Ano", "PROCESSO", 21, 34},
                                 {"Inscrição", "INSCRICAO", 56, 28},          {"Processo CNJ", "PROCESSO_CNJ", 85, 42},
                                 {"Situação", "STATUS", 128, 24},             {"Devedor Ajuizado", "DEVEDOR_AJUIZADO", 153, 70},
                                 {"Tipo Ocorrência", "DS_TP_OCORRENCIA", 224, 53}};
    // The header band is added at once and edited through a reference into the layout, while the
    // detail band is a separate object appended when finished. Finish with cabecalho before
    // appending another band, since a growing list may move its elements.
    TBandaLayout &cabecalho = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), Linha + 2);
    // Three lines per occurrence: the column values, then the captions of date, user and history,
    // then their values.
    TBandaLayout detalhe = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 3 * Linha + 1);
    detalhe.Banda.Expandir = true;
    for (const TColuna &c : colunas) {
        cabecalho.Componentes.append(Texto(QString::fromUtf8(c.Titulo), QRectF(c.X, 0, c.Largura, Linha), true));
        detalhe.Componentes.append(Campo(q, QString::fromLatin1(c.Campo), QRectF(c.X, 0, c.Largura, Linha)));
    }
    cabecalho.Componentes.append(Regua(Linha + 1, 277));
    detalhe.Componentes.append(Texto(QStringLiteral("Data da Ocorrência"), QRectF(10, Linha, 30, Linha), true));
    detalhe.Componentes.append(Texto(QStringLiteral("Usuário"), QRectF(41, Linha, 60, Linha), true));
    detalhe.Componentes.append(Texto(QStringLiteral("Ocorrência"), QRectF(102, Linha, 175, Linha), true));
    detalhe.Componentes.append(Campo(q, QStringLiteral("DATA"), QRectF(10, 2 * Linha, 30, Linha)));
    detalhe.Componentes.append(Campo(q, QStringLiteral("NOME_USUARIO"), QRectF(41, 2 * Linha, 60, Linha)));
    // The history can be long, so it becomes a wrapping memo, and both it and its band are set to
    // expand. It sits on the last line, so no other field lies below it.
    TComponenteLayout historico = Campo(q, QStringLiteral("HISTORICO"), QRectF(102, 2 * Linha, 175, Linha));
    historico.Tipo = TTipoComponente::Memo;
    historico.QuebrarLinhas = true;
    historico.Expandir = true;
    historico.Alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    detalhe.Componentes.append(historico);
    FLayout.Bandas.append(detalhe);

    TBandaLayout resumo = NovaBanda(TTipoBanda::Sumario, QStringLiteral("Quantidade"), Linha + 2);
    resumo.Componentes.append(Regua(0.5, 277));
    // The count goes in as finished text, not as a field, because it counts processes and not
    // rows.
    resumo.Componentes.append(Texto(QStringLiteral("QUANTIDADE DE PROCESSOS: ") +
                                        QString::number(FOcorrencias.QuantidadeProcessos()),
                                    QRectF(0, 1, 120, Linha), true));
    FLayout.Bandas.append(resumo);

    AdicionarMolduraPadrao(FLayout, FBase);
    // This destroys the report of an earlier call, so a reference returned before is no longer
    // valid. The rows are then registered under the same name that the field components carry.
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    FRelatorio->AdicionarDados(q, &FOcorrencias.Linhas());
    return *FRelatorio;
}
