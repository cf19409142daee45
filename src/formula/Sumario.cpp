/*
 * Totals the movements of a module's carnês per account and words the filters that were applied.
 * The lists come first: ContasDoSumario, Tributos and Competencias read what can be chosen.
 * GetFiltro and GetContas then turn the choices into SQL pieces that Sumarizar inserts in its
 * statement, while GetFiltroImpressao describes the same choices for print. The pieces start with
 * "and", so they fit only behind the statement's first condition, and a choice left empty gives an
 * empty piece that restricts nothing. The table names differ by module and come from
 * DicCamposLink.
 */
#include "Sumario.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "TabelasModulo.h"

namespace {

constexpr int sum_LarguraLinha = 70;

// The inner select totals the movements by account, and the outer join keeps the accounts that the
// chart marks active and for summaries in that module and competence. The left joins also yield
// rows without a movement, whose conta is null. "having count(mov.conta) > 0" removes that group,
// as count over a column ignores nulls. Placeholders 1 to 6 are table and column names, and 7 to 9
// are optional conditions.
const QString sum_SQLSumario = QStringLiteral(
    "select\n"
    "  pc.descricao,\n"
    "  pc.tipo,\n"
    "  cnt.*\n"
    "from\n"
    "  (select\n"
    "    mov.conta,\n"
    "    count(1) as ocorrencias,\n"
    "    sum(mov.valor) as resumo,\n"
    "    avg(mov.valor) as media,\n"
    "    max(mov.valor) as maximo,\n"
    "    min(mov.valor) as minimo\n"
    "  from %1 a\n"
    "  inner join %2      da  on (da.%3        = a.%4)\n"
    "  left  join %5     car on (car.referencial_dados = da.referencial)\n"
    "  left  join %6 mov on (mov.referencial_carne = car.referencial)\n"
    "  where ((da.competencia = :competencia1)\n"
    "         %7\n"
    "         %8   \n"
    "         %9) group by mov.conta\n"
    "having count(mov.conta) > 0) cnt\n"
    "inner join zeq_plano_contas pc on ((pc.conta = cnt.conta) and (pc.ativa = 'S') and (pc.modulo = :modulo) and "
    "(pc.competencia = :competencia2) and (pc.resumo = 'S'))\n"
    "order by cnt.conta");

// Entries joined by ", ", a line closed with "," when the next entry would
// not fit.
void sum_AdicionarLista(QStringList &linhas, const QStringList &entradas)
{
    QString linha;
    for (const QString &entrada : entradas) {
        // The 2 stands for the ", " put before the entry. With 66 characters on the line, an entry
        // of 2 still fits (66 + 2 + 2 = 70) and one of 3 starts a new line. An entry is not split,
        // whatever its length.
        if (!linha.isEmpty() && linha.size() + entrada.size() + 2 > sum_LarguraLinha) {
            linhas.append(linha + u',');
            linha = entrada;
        } else {
            linha = linha.isEmpty() ? entrada : linha + QStringLiteral(", ") + entrada;
        }
    }
    // Writes the last, unclosed line. An empty list leaves linha empty and adds nothing.
    if (!linha.isEmpty())
        linhas.append(linha);
}

// A free text cut at its last blank within each 70 characters; a stretch
// without a blank is cut at 70.
void sum_AdicionarTexto(QStringList &linhas, QString texto)
{
    while (texto.size() > sum_LarguraLinha) {
        const int branco = texto.lastIndexOf(u' ', sum_LarguraLinha - 1);
        // The remainder begins at the blank itself, so it can have a blank at position 0. That one
        // must not count as a cut point, or the text would keep its length and the loop would not
        // end; hence "branco > 0". Without a usable blank, 70 characters are taken and the text
        // shrinks by as many.
        const int corte = branco > 0 ? branco + 1 : sum_LarguraLinha;
        linhas.append(texto.left(corte));
        texto = texto.mid(branco > 0 ? branco : corte);
    }
    linhas.append(texto);
}

QStringList sum_Codigos(const QStringList &tributos)
{
    QStringList codigos;
    // The items have the form Tributos builds, code, blank and description, so "01 IPTU" gives
    // "01". This relies on codes of two characters.
    for (const QString &item : tributos)
        codigos.append(item.left(2));
    return codigos;
}

} // namespace

namespace Sumario {

// The position is the number GetFiltro compares with car.status, so "Sem Calculo" is 0 and
// "Suspenso" is 12. Inserting or reordering a text would shift the codes after it.
// GetFiltroImpressao also uses the length of this list to tell a partial choice from a full one.
QStringList Situacoes()
{
    return {QStringLiteral("Sem Calculo"),      QStringLiteral("Calculado"),
            QStringLiteral("Impresso"),         QStringLiteral("Entregue"),
            QStringLiteral("Com Pagamento"),    QStringLiteral("Com Pagamento(s) Cancelado(s)"),
            QStringLiteral("Cancelado"),        QStringLiteral("Substituído"),
            QStringLiteral("Em Divida Ativa"),  QStringLiteral("Em Anistia"),
            QStringLiteral("Quitado"),          QStringLiteral("Em Execução Fiscal"),
            QStringLiteral("Suspenso")};
}

QString GetFiltro(const QList<int> &situacoes, const QStringList &tributos)
{
    QString filtro;
    if (!situacoes.isEmpty()) {
        QStringList numeros;
        for (const int situacao : situacoes)
            numeros.append(QString::number(situacao));
        // Statuses 1 and 4 with the tribute "01 IPTU" give "and car.status in (1, 4) and
        // car.tributo in ('01')". An empty list must add no condition, since "in ()" is not valid
        // SQL.
        filtro = QStringLiteral("and car.status in (") + numeros.join(QStringLiteral(", ")) + u')';
    }
    if (!tributos.isEmpty()) {
        QStringList codigos;
        // Codes read from the module's own tribute table, quoted as literals.
        for (const QString &codigo : sum_Codigos(tributos))
            codigos.append(TextoLiteralSQL(codigo));
        filtro += QStringLiteral(" and car.tributo in (") + codigos.join(QStringLiteral(", ")) + u')';
    }
    return filtro;
}

TContasEscolhidas GetContas(const QList<int> &contas)
{
    if (contas.isEmpty())
        return {};
    QStringList numeros, condicoes;
    for (const int conta : contas) {
        numeros.append(QString::number(conta));
        condicoes.append(QStringLiteral("mov.conta = ") + QString::number(conta));
    }
    // The parentheses hold the alternatives together, because "and" binds tighter than "or" in
    // SQL. Accounts 3 and 7 give the text "3, 7" and the condition " AND (mov.conta = 3 or
    // mov.conta = 7)".
    return {numeros.join(QStringLiteral(", ")), QStringLiteral(" AND (") + condicoes.join(QStringLiteral(" or ")) + u')'};
}

QStringList GetFiltroImpressao(const TFiltrosImpressao &filtros)
{
    QStringList linhas;
    const QString moduloCompetencia =
        QStringLiteral(" do Módulo ") + filtros.Modulo + QStringLiteral(" na Competência ") + filtros.Competencia;
    // Nothing chosen and everything chosen both read as "all", since neither narrows the result.
    // Only a choice that is not empty and smaller than the number offered is listed. The statuses
    // and tributes below follow the same rule.
    if (!filtros.Contas.isEmpty() && filtros.Contas.size() < filtros.TotalContas) {
        linhas.append(QStringLiteral("Sumário da(s) Seguinte(s) Conta(s)(Registradas para Sumário)"));
        linhas.append(moduloCompetencia);
        QStringList numeros;
        for (const int conta : filtros.Contas)
            numeros.append(QString::number(conta));
        sum_AdicionarLista(linhas, numeros);
    } else {
        linhas.append(QStringLiteral("Sumário de Todas as Contas(Registradas para Sumário)"));
        linhas.append(moduloCompetencia);
    }
    if (!filtros.Situacoes.isEmpty() && filtros.Situacoes.size() < Situacoes().size()) {
        linhas.append(QStringLiteral("Considerando apenas Carnês com a(s) seguinte(s) situação(ões)"));
        sum_AdicionarLista(linhas, filtros.Situacoes);
    } else {
        linhas.append(QStringLiteral("Considerando Todas as Situações dos Carnês"));
    }
    if (!filtros.Tributos.isEmpty() && filtros.Tributos.size() < filtros.TotalTributos) {
        linhas.append(QStringLiteral("Considerando apenas débitos referentes ao(s) tributo(s)"));
        // Only the two-character codes are printed, which keeps the list short; the descriptions
        // are dropped.
        sum_AdicionarLista(linhas, sum_Codigos(filtros.Tributos));
    } else {
        linhas.append(QStringLiteral("Considerando Todos os Tributos"));
    }
    // A filter of blanks alone counts as none. Otherwise the text goes on untrimmed and is broken
    // into lines, since it is free text and not a list.
    if (!filtros.FiltroDicionario.trimmed().isEmpty()) {
        linhas.append(QStringLiteral("Filtros Adicionais do Usuário"));
        sum_AdicionarTexto(linhas, filtros.FiltroDicionario);
    }
    return linhas;
}

QList<TContaSumario> ContasDoSumario(const QString &modulo, const QString &competencia)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select conta,descricao,tipo  from zeq_plano_contas where (modulo= :Modulo) and "
                                     "(ativa = 'S') and (competencia = :Competencia) and resumo = 'S' order by conta"));
    // The competence is bound as it is given, whereas Sumarizar builds the six-character form
    // itself. The caller therefore passes it here in the form the chart stores.
    consulta.Vincular(QStringLiteral("Modulo"), modulo);
    consulta.Vincular(QStringLiteral("Competencia"), competencia);
    consulta.Executar();
    QList<TContaSumario> contas;
    while (consulta.Proximo())
        contas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString(), consulta.Valor(2).toInt()});
    return contas;
}

QStringList Tributos(const QString &modulo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select Tributo, Descricao from ZEQ_Tributos where modulo = :Modulo order by Tributo"));
    consulta.Vincular(QStringLiteral("Modulo"), modulo);
    consulta.Executar();
    QStringList tributos;
    // The code has to come first, because sum_Codigos later recovers it from the start of this
    // text.
    while (consulta.Proximo())
        tributos.append(consulta.Valor(0).toString() + u' ' + consulta.Valor(1).toString());
    return tributos;
}

QStringList Competencias(const QString &modulo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select competencia from UVE_Competencias where (modulo= :Modulo) order by competencia"));
    consulta.Vincular(QStringLiteral("Modulo"), modulo);
    consulta.Executar();
    QStringList competencias;
    while (consulta.Proximo())
        competencias.append(consulta.Valor(0).toString().left(4));
    return competencias;
}

QList<TLinhaSumario> Sumarizar(const QString &modulo, const QString &competencia, const QString &filtroDicionario,
                               const QString &condicaoContas, const QString &filtroInterno)
{
    const TDicInfo mapa = DicCamposLink(modulo);
    TConsulta consulta(AliasPadrao);
    // The order of the arguments is that of placeholders 1 to 9 in sum_SQLSumario. They are filled
    // in by one call, so a percent sign inside a filter, as in a LIKE pattern, is not taken for a
    // placeholder. The three conditions enter as SQL text and must already be complete or empty.
    consulta.Preparar(sum_SQLSumario.arg(NomeSQL(mapa.Tabela_Principal), NomeSQL(mapa.Tabela_Dados),
                                         NomeSQL(mapa.Campo_Dados_Link), NomeSQL(mapa.Campo_Dados_Ref),
                                         NomeSQL(mapa.Tabela_Carnes), NomeSQL(mapa.Tabela_Movimentos), filtroDicionario,
                                         condicaoContas, filtroInterno));
    // Cutting before adding "00" makes "2024" and "202400" both end as "202400". The same value
    // restricts the debts' data rows and the chart of accounts, each through its own parameter
    // name.
    const QString parametro = competencia.left(4) + QStringLiteral("00");
    consulta.Vincular(QStringLiteral("competencia1"), parametro);
    consulta.Vincular(QStringLiteral("competencia2"), parametro);
    consulta.Vincular(QStringLiteral("modulo"), modulo);
    consulta.Executar();
    QList<TLinhaSumario> linhas;
    while (consulta.Proximo()) {
        TLinhaSumario linha;
        // Columns are read by name because the select ends in "cnt.*", so positions would depend
        // on the order inside the subselect.
        linha.Conta = consulta.Valor(QStringLiteral("CONTA")).toInt();
        linha.Descricao = consulta.Valor(QStringLiteral("DESCRICAO")).toString();
        linha.Ocorrencias = consulta.Valor(QStringLiteral("OCORRENCIAS")).toInt();
        linha.Resumo = consulta.Valor(QStringLiteral("RESUMO")).toDouble();
        linha.Media = consulta.Valor(QStringLiteral("MEDIA")).toDouble();
        linha.Maximo = consulta.Valor(QStringLiteral("MAXIMO")).toDouble();
        linha.Minimo = consulta.Valor(QStringLiteral("MINIMO")).toDouble();
        linhas.append(linha);
    }
    return linhas;
}

QString TextoAuditoria(const QString &contas, const QString &legendaAuditoria)
{
    // An empty text is what GetContas gives when no account was chosen, which means no
    // restriction. The legend is then left out.
    if (contas.isEmpty())
        return QStringLiteral("Verificou o sumário com todas as contas");
    return QStringLiteral("Verificou o sumário para as contas ") + contas + QStringLiteral(" (") + legendaAuditoria + u')';
}

} // namespace Sumario
