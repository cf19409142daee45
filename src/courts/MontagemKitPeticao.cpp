/*
 * Finds execution processes from a typed search, prints chosen layouts over them as one PDF, and
 * keeps named sets of layouts in an ini file. Control runs from InterpretarPesquisa to Pesquisar,
 * whose rows become TProcessoKit; the list from Layouts, marked by the caller or by
 * CarregarPerfil, passes through OrdemImpressao to Renderizar, and Mesclar joins the resulting
 * documents. The class keeps no state between calls: what lasts is in the database and the profile
 * file. Pesquisar and Processos share one SELECT, which is read by column position.
 */
#include "MontagemKitPeticao.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesTexto.h"
#include "GeracaoArquivosAjuizamento.h"
#include "LayoutGrade.h"
#include "ListaChaves.h"
#include "MesclaPDF.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace montagem_kit {

// A process with the debtor, inscription and module of its first debt (of
// a split process, of the first debt of the process it was split into:
// the one of the same forum protocol that is not split), the number kept in
// its history for a process whose number was removed.
const char *const sqlProcessos =
    "select distinct E.ID_EXECUCAO, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, E.PROCESSO_CNJ, E.STATUS, "
    "S.DS_STATUS as DS_ST_JURIDICO, GL.D011 as DEVEDOR, P.NOME_RAZAO as CONTRIBUINTE, GL.D019 as INSCRICAO, "
    "GL.D001 as MODULO, PF.CPF, PJ.CNPJ, "
    "(select H.PR_EXECUCAO from KOLT_EXECUCAO_HISTORICO H where H.ID_EXECUCAO = E.ID_EXECUCAO "
    "and H.PR_EXECUCAO is not null order by H.DATA_HISTORICO desc $$rows(1)$$) as PR_HISTORICO, "
    "(select H.PR_EXECUCAO_ANO from KOLT_EXECUCAO_HISTORICO H where H.ID_EXECUCAO = E.ID_EXECUCAO "
    "and H.PR_EXECUCAO is not null order by H.DATA_HISTORICO desc $$rows(1)$$) as ANO_HISTORICO "
    "from KOLT_EXECUCAO E "
    "left join KOLT_EXECUCAO_STATUS S on (S.ID_STATUS = E.ST_JURIDICO) "
    "left join KOLT_LDIVIDA GL on (GL.D000 = case when E.STATUS = 6 then "
    "(select min(GL2.D000) from KOLT_LDIVIDA GL2 join KOLT_EXECUCAO E2 on (E2.ID_EXECUCAO = GL2.ID_EXECUCAO) "
    "where E2.PT_FORUM = E.PT_FORUM and E2.PT_FORUM_ANO = E.PT_FORUM_ANO and E2.STATUS <> 6) "
    "else (select min(GL2.D000) from KOLT_LDIVIDA GL2 where GL2.ID_EXECUCAO = E.ID_EXECUCAO) end) "
    "left join ROJ_PESSOA P on (P.ID_PESSOA = GL.D011) "
    "left join ROJ_PESSOA_FISICA PF on (PF.ID_PESSOA_FISICA = P.ID_PESSOA_FISICA) "
    "left join ROJ_PESSOA_JURIDICA PJ on (PJ.ID_PESSOA_JURIDICA = P.ID_PESSOA_JURIDICA) "
    "where ";

// Reads by position, so the indexes 0 to 13 must follow the column order of sqlProcessos; a column
// inserted in the middle shifts those after it.
TProcessoKit LerProcesso(const TConsulta &consulta)
{
    TProcessoKit processo;
    processo.IdExecucao = consulta.Valor(0).toInt();
    // Three outcomes: the current number with its year, else the latest number in the history with
    // its mark, else an empty text. Renderizar relies on the empty text to show the execution id
    // instead.
    const QString numero = consulta.Valor(1).toString().trimmed();
    if (!numero.isEmpty())
        processo.Processo = numero + QLatin1Char('/') + consulta.Valor(2).toString();
    else if (!consulta.Valor(12).toString().trimmed().isEmpty())
        processo.Processo = consulta.Valor(12).toString().trimmed() + QLatin1Char('/') + consulta.Valor(13).toString()
                            + QStringLiteral(" (EXCLUÍDO)");
    processo.ProcessoCnj = TMontagemKitPeticao::FormatarCnj(consulta.Valor(3).toString());
    processo.Status = consulta.Valor(4).toInt();
    processo.StJuridico = consulta.Valor(5).toString().trimmed();
    processo.Devedor = consulta.Valor(6).toInt();
    processo.Contribuinte = consulta.Valor(7).toString().trimmed();
    processo.Inscricao = consulta.Valor(8).toString().trimmed();
    processo.Modulo = consulta.Valor(9).toString().trimmed();
    const QString cpf = consulta.Valor(10).toString().trimmed();
    const QString cnpj = consulta.Valor(11).toString().trimmed();
    processo.Documento = !cpf.isEmpty() ? cpf : !cnpj.isEmpty() ? cnpj : QStringLiteral("<Sem Documento>");
    return processo;
}

// The condition is pasted as SQL after the open "where", so callers pass fixed text with named
// parameters and send what was typed through valores. Ordering by the first column gives the rows
// by execution id.
QList<TProcessoKit> LerProcessos(const QString &condicao, const TValoresSQL &valores)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QString::fromUtf8(sqlProcessos) + condicao + QStringLiteral(" order by 1"));
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    QList<TProcessoKit> processos;
    while (consulta.Proximo())
        processos.append(LerProcesso(consulta));
    return processos;
}

} // namespace montagem_kit

TPesquisaProcesso TMontagemKitPeticao::InterpretarPesquisa(const QString &textoDigitado)
{
    const QString texto = textoDigitado.trimmed();
    TPesquisaProcesso pesquisa;
    bool ok = false;
    // The order of the tests decides the meaning: a text that converts to an int is taken as an
    // execution id before the other forms are tried. 20 digits without leading zeros are too large
    // for an int and go on to the CNJ test.
    const int id = texto.toInt(&ok);
    if (ok) {
        pesquisa.Tipo = TPesquisaProcesso::TTipo::IdExecucao;
        pesquisa.IdExecucao = id;
        return pesquisa;
    }
    const bool comBarra = texto.contains(QLatin1Char('/'));
    if (!comBarra && texto.size() == 20) {
        pesquisa.Tipo = TPesquisaProcesso::TTipo::Cnj;
        pesquisa.Cnj = Digitos(texto);
        return pesquisa;
    }
    pesquisa.Tipo = TPesquisaProcesso::TTipo::Numero;
    if (!comBarra) {
        // The order number: DDMMYYYY and the execution number.
        const QDate data = QDate::fromString(texto.left(8), QStringLiteral("ddMMyyyy"));
        // Converting to a number and back drops leading zeros, so 15032024001234 gives the date
        // 15/03/2024, number "1234" and year 2024. An invalid date or a rest that is not a number
        // is refused.
        const qlonglong numero = texto.mid(8).toLongLong(&ok);
        if (!data.isValid() || !ok)
            throw ERecusa(QStringLiteral("Pesquisar"), MensagemPesquisaInvalida);
        pesquisa.Numero = QString::number(numero);
        pesquisa.Ano = data.year();
        return pesquisa;
    }
    // "1234/2024" gives number "1234" and year 2024; at most four characters after the bar are
    // read as the year.
    const qsizetype barra = texto.indexOf(QLatin1Char('/'));
    pesquisa.Numero = texto.left(barra);
    pesquisa.Ano = texto.mid(barra + 1, 4).toInt();
    return pesquisa;
}

QList<TProcessoKit> TMontagemKitPeticao::Pesquisar(const TPesquisaProcesso &pesquisa)
{
    // There is no default branch: the number search sits after the switch, so a kind added to
    // TTipo without its own case would end up searched by number and year.
    switch (pesquisa.Tipo) {
    case TPesquisaProcesso::TTipo::IdExecucao:
        return montagem_kit::LerProcessos(QStringLiteral("E.ID_EXECUCAO = :ID_EXECUCAO"),
                                          {{QStringLiteral("ID_EXECUCAO"), pesquisa.IdExecucao}});
    case TPesquisaProcesso::TTipo::Cnj:
        return montagem_kit::LerProcessos(QStringLiteral("E.PROCESSO_CNJ = :PROCESSO_CNJ"),
                                          {{QStringLiteral("PROCESSO_CNJ"), pesquisa.Cnj}});
    case TPesquisaProcesso::TTipo::Numero:
        break;
    }
    return montagem_kit::LerProcessos(QStringLiteral("E.PR_EXECUCAO = :PR_EXECUCAO and E.PR_EXECUCAO_ANO = :PR_EXECUCAO_ANO"),
                                      {{QStringLiteral("PR_EXECUCAO"), pesquisa.Numero},
                                       {QStringLiteral("PR_EXECUCAO_ANO"), pesquisa.Ano}});
}

QList<TProcessoKit> TMontagemKitPeticao::Processos(const QList<int> &ids)
{
    // Works in two passes: the rows of the slices are gathered by id, then the caller's order is
    // put back, since each query returns its rows by id.
    QHash<int, TProcessoKit> porId;
    for (const QList<int> &fatia : FatiasDeChaves(ids)) {
        TValoresSQL valores;
        // A short slice is filled up with its last id, so the condition has the same number of
        // parameters for each slice and the repeated id adds no row. With ids 7, 9 and 4, the
        // fourth parameter onwards is 4.
        for (int i = 0; i < ChavesPorFatia; ++i)
            valores.append({NomeChaveFatia(i), fatia.value(i, fatia.last())});
        for (const TProcessoKit &processo :
             montagem_kit::LerProcessos(CondicaoFatia(QStringLiteral("E.ID_EXECUCAO"), ChavesPorFatia), valores))
            porId.insert(processo.IdExecucao, processo);
    }
    QList<TProcessoKit> processos;
    QSet<int> vistos;
    // Ids 7, 3, 7 give processes 7 and 3: a repeated id is kept at its first place.
    for (int id : ids)
        if (porId.contains(id) && !vistos.contains(id)) {
            vistos.insert(id);
            processos.append(porId.value(id));
        }
    return processos;
}

QString TMontagemKitPeticao::FormatarCnj(const QString &cnj)
{
    // Anything but 20 digits comes back trimmed and otherwise unchanged, so an unusual number
    // stays visible. 00012345620248260100 becomes 0001234-56.2024.8.26.0100.
    const QString d = Digitos(cnj);
    if (d.size() != 20)
        return cnj.trimmed();
    return QStringLiteral("%1-%2.%3.%4.%5.%6")
        .arg(d.mid(0, 7), d.mid(7, 2), d.mid(9, 4), d.mid(13, 1), d.mid(14, 2), d.mid(16, 4));
}

QList<TLayoutKit> TMontagemKitPeticao::Layouts()
{
    TConsulta consulta(AliasPadrao);
    // The kinds written in the query must stay equal to TLayoutKit::Peticao and TLayoutKit::CDA,
    // because Renderizar branches on those constants. Selecionado and Ordem keep their defaults
    // here.
    consulta.Preparar(QStringLiteral("select REFERENCIAL, DESCRICAO, TIPO from UVE_RELATORIOS_ESPECIFICOS "
                                     "where MODULO = 'KOLT' and TIPO in (1002, 1003) and ST_RELATORIO = 1 "
                                     "order by TIPO, DESCRICAO, REFERENCIAL"));
    consulta.Executar();
    QList<TLayoutKit> layouts;
    while (consulta.Proximo()) {
        TLayoutKit layout;
        layout.Id = consulta.Valor(0).toInt();
        layout.Descricao = consulta.Valor(1).toString().trimmed();
        layout.Tipo = consulta.Valor(2).toInt();
        layouts.append(layout);
    }
    return layouts;
}

QList<TLayoutKit> TMontagemKitPeticao::OrdemImpressao(const QList<TLayoutKit> &layouts)
{
    QList<TLayoutKit> ordem;
    for (const TLayoutKit &layout : layouts)
        if (layout.Selecionado)
            ordem.append(layout);
    // Compares order first and uses kind and id to break ties: with the same order, petition
    // layout 9 prints before CDA layout 5, as 1002 is below 1003.
    std::stable_sort(ordem.begin(), ordem.end(), [](const TLayoutKit &a, const TLayoutKit &b) {
        return std::tie(a.Ordem, a.Tipo, a.Id) < std::tie(b.Ordem, b.Tipo, b.Id);
    });
    return ordem;
}

QList<QByteArray> TMontagemKitPeticao::Renderizar(const QList<TProcessoKit> &processos, const QList<TLayoutKit> &ordem,
                                                  IRenderizadorKit &renderizador, IControleProgresso *progresso)
{
    QList<QByteArray> documentos;
    TConsulta dividas(AliasPadrao);
    // Prepared once for the whole batch; a process only binds its id and runs it again.
    dividas.Preparar(QStringLiteral("select GL.D000 from KOLT_LDIVIDA GL where GL.ID_EXECUCAO = :ID_EXECUCAO order by GL.D000"));
    TExecucaoLote lote(AliasPadrao, progresso);
    // One failed process ends the batch, because a PDF lacking some of its documents could pass
    // for a complete one. The refusal is raised again below, and the documents rendered so far are
    // dropped with it.
    lote.PararNaPrimeiraRecusa(true);
    lote.Executar(
        int(processos.size()), QStringLiteral("Renderizando relatórios"),
        [&](int i) { return processos.at(i).Processo.isEmpty() ? QString::number(processos.at(i).IdExecucao) : processos.at(i).Processo; },
        [&](int i) {
            const int execucao = processos.at(i).IdExecucao;
            QList<int> ids;
            // The debts are read when the first CDA layout of the process comes up, so a print
            // list of petitions alone runs no debt query. The flag is kept apart from the list so
            // that a process without debts is not queried again for its next CDA layout.
            bool lidas = false;
            for (const TLayoutKit &layout : ordem) {
                if (layout.Tipo == TLayoutKit::Peticao) {
                    documentos.append(renderizador.Peticao(layout.Id, execucao).Bytes);
                    continue;
                }
                if (!lidas) {
                    dividas.Vincular(QStringLiteral("ID_EXECUCAO"), execucao);
                    dividas.Executar();
                    while (dividas.Proximo())
                        ids.append(dividas.Valor(0).toInt());
                    lidas = true;
                }
                // The debts run inside the layout, so one CDA layout is finished for the whole
                // process before the next begins. One petition and two CDA layouts over three
                // debts give 1 + 2 × 3 = 7 documents.
                for (int divida : std::as_const(ids))
                    documentos.append(renderizador.CDA(layout.Id, divida).Bytes);
            }
        });
    if (!lote.Recusas().isEmpty())
        throw EKoltErro(lote.Recusas().first().Motivo);
    return documentos;
}

QByteArray TMontagemKitPeticao::Mesclar(const QList<QByteArray> &documentos, int *paginas)
{
    // The list is empty when no process or layout was chosen, and also when only CDAs were chosen
    // for processes without debts.
    if (documentos.isEmpty())
        throw EKoltErro(QStringLiteral("Nenhum documento foi gerado para os processos e layouts selecionados!"));
    TMesclaPDF mescla;
    mescla.AnexarTodos(documentos);
    if (paginas)
        *paginas = mescla.Paginas();
    return mescla.Documento();
}

QString TMontagemKitPeticao::ArquivoPerfis()
{
    return QFileInfo(ArquivoLayoutGrades()).dir().filePath(QStringLiteral("PerfilKit.ini"));
}

QString TMontagemKitPeticao::SecaoPerfil(const QString &nome)
{
    return SomenteCaracteresValidos(nome.trimmed(), QString());
}

QStringList TMontagemKitPeticao::Perfis()
{
    if (!QFileInfo::exists(ArquivoPerfis()))
        return {};
    // The section names are the profile names as SecaoPerfil left them. CarregarPerfil and
    // ExcluirPerfil use their argument as the section without converting it, so they need a name
    // from this list.
    return TArquivoIni(ArquivoPerfis()).Secoes();
}

void TMontagemKitPeticao::SalvarPerfil(const QString &nome, const QList<TLayoutKit> &layouts)
{
    const QString secao = SecaoPerfil(nome);
    if (secao.isEmpty())
        throw ERecusa(QStringLiteral("Salvar Perfil"), QStringLiteral("Informe um nome de perfil com letras ou números!"));
    // The folder may not exist before the first profile is saved.
    QDir().mkpath(QFileInfo(ArquivoPerfis()).path());
    TArquivoIni ini(ArquivoPerfis());
    for (const TLayoutKit &layout : layouts)
        if (layout.Selecionado)
            ini.Gravar(secao, QString::number(layout.Id), QString::number(layout.Ordem));
    ini.Salvar();
}

int TMontagemKitPeticao::CarregarPerfil(const QString &perfil, QList<TLayoutKit> &layouts)
{
    const TArquivoIni ini(ArquivoPerfis());
    // The marks are cleared before the profile is read, so nothing of an earlier choice is left,
    // even when the profile has no keys.
    for (TLayoutKit &layout : layouts) {
        layout.Selecionado = false;
        layout.Ordem = 0;
    }
    int selecionados = 0;
    for (const QString &chave : ini.Chaves(perfil)) {
        const int id = chave.toInt();
        // A key whose layout is not in the list matches nothing and is not counted, so the result
        // can be lower than the number of keys saved.
        for (TLayoutKit &layout : layouts)
            if (layout.Id == id) {
                layout.Selecionado = true;
                layout.Ordem = ini.Ler(perfil, chave, QStringLiteral("0")).toInt();
                ++selecionados;
            }
    }
    return selecionados;
}

void TMontagemKitPeticao::ExcluirPerfil(const QString &perfil)
{
    TArquivoIni ini(ArquivoPerfis());
    ini.ApagarSecao(perfil);
    ini.Salvar();
}
