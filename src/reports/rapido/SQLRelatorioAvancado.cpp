/*
 * Builds the SQL statement of the advanced report, and the grid columns that go with it, from the
 * fields, tributes and accounts chosen in a window. MontarRelatorioAvancado first gathers select
 * items and extra joins in a TMontagem, list by list. It then has Escrever settle the column
 * names, and after that adds the joins, the conditions and the row limit. The order matters:
 * aliases of extra joins come from their index in the list, and grid columns are read from the
 * items after renaming. TributosDoRelatorio and ContasDoModulo supply the rows a window can mark,
 * and AdicionarCamposFiltroAvancado declares the carnê and instalment fields for the filter
 * composer.
 */
#include "SQLRelatorioAvancado.h"

#include "Banco.h"
#include "Dialeto.h"
#include "DicionarioDados.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "ServicosDicionario.h"

#include <QHash>

namespace relava {

// One select item, the name its column takes in the result and, for the
// grid, its caption (none: the item gives no grid column).
struct TItem
{
    // Held without an alias, because it is used twice: Escrever adds the alias for the select
    // list, and the where clause repeats the bare expression in its "is not null" test.
    QString Expressao;
    // Escrever may change this name to make it unique, so read it for the grid after that call.
    QString Nome;
    QString Rotulo;
    // False for items the statement needs but the grid does not show by themselves, such as the
    // tribute code.
    bool Coluna = true;
};

// The statement being built.
struct TMontagem
{
    // The order of this list is both the order of the select items and, apart from the tribute
    // name, that of the grid columns.
    QList<TItem> Itens;
    QStringList JuncoesAdicionais;   // ListaTabelasAdicionais: "TB" + n is the line's index
    // Has to be set before the first MontaSqlCampos call, which writes it in place of
    // :Competencia.
    QString Competencia;
};

// The place in the list is the status code, counted from 0: 0 is "Sem Calculo" and 10 is
// "Quitado". An entry inserted in the middle would shift the text of every later code.
const QStringList TextosCarne = {
    QStringLiteral("Sem Calculo"),      QStringLiteral("Calculado"),
    QStringLiteral("Impresso"),         QStringLiteral("Entregue"),
    QStringLiteral("Com Pagamento"),    QStringLiteral("Com Pagamento(s) Cancelado(s)"),
    QStringLiteral("Cancelado"),        QStringLiteral("Substituído"),
    QStringLiteral("Em Divida Ativa"),  QStringLiteral("Em Anistia"),
    QStringLiteral("Quitado"),          QStringLiteral("Em Execução Fiscal"),
    QStringLiteral("Suspenso")};
// Indexed by the instalment's status in the same way, so 2 is "Anulada" and 12 is "Baixa Após
// Dívida". New codes belong at the end.
const QStringList TextosParcela = {
    QStringLiteral("Sem Pagamento"),       QStringLiteral("Pendente"),
    QStringLiteral("Anulada"),             QStringLiteral("Pagamento Cancelado"),
    QStringLiteral("Baixa Manual"),        QStringLiteral("Baixa Automática"),
    QStringLiteral("Restituída Parcial"),  QStringLiteral("Restituída Total"),
    QStringLiteral("Carnê Cancelado"),     QStringLiteral("Carnê Pago em Única"),
    QStringLiteral("Carnê Pago em Parcelas"), QStringLiteral("Dívida Ativa"),
    QStringLiteral("Baixa Após Dívida")};

// "(case <coluna> when 0 then '...' ... end)": a status without a text is
// null.
QString CaseStatus(const QString &coluna, const QStringList &textos)
{
    // For c.status and the carnê texts this gives "(case c.status when 0 then 'Sem Calculo' when 1
    // then 'Calculado' ... end)". The number is filled in before the text is joined on, so a
    // percent sign in a text is not taken for a placeholder.
    QString texto = QStringLiteral("(case ") + coluna;
    for (int i = 0; i < textos.size(); ++i)
        texto += QStringLiteral(" when %1 then ").arg(i) + TextoLiteralSQL(textos.at(i));
    return texto + QStringLiteral(" end)");
}

QString TB(int n)
{
    return QStringLiteral("TB") + QString::number(n);
}

// The chosen fields of a dictionary list, read through the alias, with the
// joins their descriptions need.
void MontaSqlCampos(TMontagem &m, const QList<TCampoDicionario> &campos, const QString &alias)
{
    for (const TCampoDicionario &campo : campos) {
        if (!campo.Selecionar)
            continue;
        const QString nome = NomeDoDicionario(campo.Nome, campo.Nome);
        const int especie = campo.Especie();
        // The alias number is the index the next join line will get. The branches that use it
        // append exactly one line, so with two lines present the new one becomes TB2 and no alias
        // repeats.
        const int n = int(m.JuncoesAdicionais.size());
        // Without a relation, or when the related data was not asked for, the field's own column
        // is read and no join is needed.
        if (especie == 0 || !campo.DadosRelativos) {
            m.Itens.append({alias + u'.' + nome, nome, campo.Descricao});
        } else if (especie == 1) {
            // The descriptive table holds many lists in one, so the join needs both the key and
            // the list's ID. Being a left join, it keeps rows whose code has no description.
            m.Itens.append({TB(n) + QStringLiteral(".Descricao"), nome, campo.Descricao});
            m.JuncoesAdicionais.append(QStringLiteral("Left Join UVE_Tabelas_Descritivas ") + TB(n) + QStringLiteral(" on ")
                                       + TB(n) + QStringLiteral(".Chave = ") + alias + u'.' + nome + QStringLiteral(" and ")
                                       + TB(n) + QStringLiteral(".ID=") + QString::number(campo.AssociaTabela));
        } else if (especie == 2) {
            // The parameters are split at semicolons: the first is the column matched in the
            // outside table, the second the column shown, and the third an optional extra
            // condition.
            const QString p0 = NomeDoDicionario(PegarTexto(campo.Parametros, 0, u';'), nome);
            const QString p1 = NomeDoDicionario(PegarTexto(campo.Parametros, 1, u';'), nome);
            QString p2 = PegarTexto(campo.Parametros, 2, u';');
            m.Itens.append({TB(n) + u'.' + p1, nome, campo.Descricao});
            QString juncao = QStringLiteral(" Left Join ") + NomeDoDicionario(campo.TabelaExterna, nome) + u' ' + TB(n)
                + QStringLiteral(" on ") + TB(n) + u'.' + p0 + u'=' + alias + u'.' + nome;
            // In the extra condition "alias." stands for the joined table. With TB0, "alias.X = 1"
            // becomes "TB0.X = 1", and a condition without that marker, "X = 1", gets TB0 put in
            // front of it.
            if (!p2.isEmpty()) {
                p2 = ReplaceStrNoCase(p2, QStringLiteral(":Competencia"), CompetenciaLiteral(m.Competencia));
                if (p2.toUpper().contains(QLatin1String("ALIAS.")))
                    juncao += QStringLiteral(" and ") + ReplaceStrNoCase(p2, QStringLiteral("alias."), TB(n) + u'.');
                else
                    juncao += QStringLiteral(" and ") + TB(n) + u'.' + p2;
            }
            // Some relations need a second pair of columns; CampoRelacao belongs to the joined
            // table and CampoChave to the table being read.
            if (!campo.CampoChave.trimmed().isEmpty())
                juncao += QStringLiteral(" and ") + TB(n) + u'.' + NomeDoDicionario(campo.CampoRelacao, nome)
                    + QStringLiteral(" = ") + alias + u'.' + NomeDoDicionario(campo.CampoChave, nome);
            m.JuncoesAdicionais.append(juncao);
        } else if (especie == 4) {
            // The related value is a SQL expression of its own. An expression that fails the test
            // below, for instance one containing UNION, adds no item, so the field is missing from
            // the result without an error.
            const QString expressao = PegarTexto(campo.Parametros, 2, u';');
            if (campo.TabelaExterna == QLatin1String("SQL") && campo.CampoChave.trimmed().isEmpty()
                && !expressao.toUpper().contains(QLatin1String("UNION"))) {
                // The period is filled in before the remaining colons are replaced. In the other
                // order, :Competencia would itself become a column of the alias. With alias A,
                // ":D010" turns into "A.D010".
                QString texto = ReplaceStrNoCase(expressao, QStringLiteral(":Competencia"),
                                                 CompetenciaLiteral(m.Competencia));
                texto.replace(u':', alias + u'.');
                m.Itens.append({u'(' + texto + u')', nome, campo.Descricao});
            }
        }
    }
}

bool AlgumMarcado(const TListaCampos &lista)
{
    for (const TCampoRelatorio &campo : lista)
        if (campo.Selecionar)
            return true;
    return false;
}

// Works for any row type with a Selecionar member; here it serves the tributes and the dictionary
// fields.
template <typename T>
bool AlgumMarcadoEm(const QList<T> &lista)
{
    for (const T &item : lista)
        if (item.Selecionar)
            return true;
    return false;
}

// The chosen fields of a carnê or instalment list, read through the alias;
// a name not in its list never reaches the statement.
void CamposDeLista(TMontagem &m, const TListaCampos &lista, const TListaCampos &conhecidos, const QString &alias,
                   const QString &status, const QString &nomeStatus, const QStringList &textos)
{
    for (const TCampoRelatorio &campo : lista) {
        if (!campo.Selecionar)
            continue;
        // An unknown name stops the report here, whereas Gravar merely leaves such a field out
        // when storing.
        if (!CampoDaLista(conhecidos, campo.Campo))
            throw ENomeSQLInvalido(QStringLiteral("Campo desconhecido: %1").arg(campo.Campo));
        // The status description is no column of the table, so the case over the alias's status
        // takes its place, under the name passed in nomeStatus.
        if (campo.Campo == status)
            m.Itens.append({CaseStatus(alias + QStringLiteral(".status"), textos), nomeStatus, campo.Descricao});
        else
            m.Itens.append({alias + u'.' + campo.Campo, campo.Campo, campo.Descricao});
    }
}

// The items as the statement writes them, separated by commas at line
// ends. A name an earlier item took gets "_1" ("_2"...), so that every
// column is found by its own name.
QString Escrever(QList<TItem> &itens)
{
    QHash<QString, int> usados;
    QStringList textos;
    for (TItem &item : itens) {
        QString nome = item.Nome;
        // Names are compared in upper case, since SQL does not tell unquoted column names apart by
        // case. Three items named STATUS become STATUS, STATUS_1 and STATUS_2. The number also
        // moves on when a suffixed name is already taken.
        for (int n = 1; usados.contains(nome.toUpper()); ++n)
            nome = item.Nome + u'_' + QString::number(n);
        usados.insert(nome.toUpper(), 1);
        // Written back into the item, so that the grid column built later carries the name the
        // statement really returns.
        item.Nome = nome;
        textos.append(item.Expressao + QStringLiteral(" as ") + nome);
    }
    return textos.join(QStringLiteral(",\r\n"));
}

} // namespace relava

// Returns the module's tributes by code. The caller marks Selecionar on them before passing them
// on in the report's choice.
QList<TTributoRelatorio> TributosDoRelatorio(const QString &conexao, const QString &modulo)
{
    TConsulta c(conexao);
    c.Preparar(QStringLiteral("select TRIBUTO, DESCRICAO from zeq_tributos where modulo = :modulo order by tributo"));
    c.Vincular(QStringLiteral("modulo"), modulo);
    c.Executar();
    QList<TTributoRelatorio> lista;
    while (c.Proximo())
        lista.append({TextoDoCampo(c.Valor(0)).trimmed(), TextoDoCampo(c.Valor(1)).trimmed()});
    return lista;
}

// Gives the active accounts of one module and one period, grouped by type and then by number.
QList<TContaRelatorio> ContasDoModulo(const QString &conexao, const QString &modulo, const QString &competencia)
{
    TConsulta c(conexao);
    c.Preparar(QStringLiteral("select CONTA, NOME, DESCRICAO, TIPO from zeq_plano_contas where modulo = :modulo and "
                              "competencia = :compet and ativa = 'S' order by tipo, conta"));
    c.Vincular(QStringLiteral("modulo"), modulo);
    c.Vincular(QStringLiteral("compet"), competencia);
    c.Executar();
    QList<TContaRelatorio> lista;
    while (c.Proximo()) {
        TContaRelatorio conta;
        conta.Conta = InteiroOuZero(c.Valor(0));
        conta.Nome = TextoDoCampo(c.Valor(1)).trimmed();
        conta.Descricao = TextoDoCampo(c.Valor(2)).trimmed();
        conta.Tipo = InteiroOuZero(c.Valor(3));
        lista.append(conta);
    }
    return lista;
}

// The account number at the end keeps two accounts with the same name apart: 15 and 27 give names
// ending in _15 and _27.
QString CampoDaConta(const TContaRelatorio &conta)
{
    return QStringLiteral("C_") + SomenteCaracteresValidos(conta.Nome, QStringLiteral("_")) + u'_'
        + QString::number(conta.Conta);
}

TSentencaRelatorio MontarRelatorioAvancado(const TEscolhaRelatorioAvancado &escolha, const TDialeto &dialeto)
{
    relava::TMontagem m;
    m.Competencia = escolha.Competencia;
    const QString tabela = NomeSQL(escolha.TabelaPrincipal);
    // The complementary tables are recognised by their name alone, in either case. This decides
    // two things further down: sub-dictionaries are left out, and the current-row condition is
    // added.
    const bool complementar = tabela.left(3).compare(QLatin1String("DIC"), Qt::CaseInsensitive) == 0;
    // Does not depend on AbaTributos: marked tributes restrict the rows even when the tab is off.
    // AbaTributos decides whether their name becomes a grid column.
    const bool tributos = relava::AlgumMarcadoEm(escolha.Tributos);
    const bool parcelas = escolha.AbaParcelas && relava::AlgumMarcado(escolha.Parcelas);

    // The select items, list by list.
    relava::MontaSqlCampos(m, escolha.Cadastro, QStringLiteral("A"));
    if (tributos) {
        // Code and name are selected with Coluna false, so they take no place among the ordinary
        // columns; the name is added at the end of the grid.
        m.Itens.append({QStringLiteral("c.tributo"), QStringLiteral("TRIBUTO"), QString(), false});
        m.Itens.append({QStringLiteral("e.descricao"), QStringLiteral("NOME_TRIBUTO"), QString(), false});
    }
    if (escolha.AbaCarnes)
        relava::CamposDeLista(m, escolha.Carnes, CriarCamposCarne(), QStringLiteral("c"),
                              QStringLiteral("DESCSTATUSCARNE"), QStringLiteral("DescStatusCarne"), relava::TextosCarne);
    if (escolha.AbaParcelas)
        relava::CamposDeLista(m, escolha.Parcelas, CriarCamposParcela(), QStringLiteral("p"),
                              QStringLiteral("DESCSTATUSPARCELA"), QStringLiteral("DescStatusParcela"),
                              relava::TextosParcela);
    if (escolha.AbaAdicionais) {
        // One item and one join line per field, as GetSQLAdicional writes
        // them together.
        for (const TCampoRelatorio &campo : escolha.Adicionais) {
            if (!campo.Selecionar)
                continue;
            // A fresh object for each field keeps the joins apart. Each then takes its own index
            // in JuncoesAdicionais, which the TB numbering counts on.
            TSQLAdicional adicional;
            GetSQLAdicional({campo}, adicional);
            QString item = adicional.Campos;
            // Escrever will add an alias, so one already present has to go. "(case(ad.status) ...
            // end) as DescStatusPrExec" is cut at its last " as ", while "ad.ID_LOTE" has none and
            // stays whole. ARREMATADO comes without "as", so its ending of 11 characters is
            // chopped instead.
            const int alias = item.lastIndexOf(QLatin1String(" as "), -1, Qt::CaseInsensitive);
            if (item.endsWith(QLatin1String(") Arrematado")))
                item.chop(int(QStringLiteral(" Arrematado").size()));
            else if (alias > 0 && item.endsWith(campo.Campo, Qt::CaseInsensitive))
                item = item.left(alias);
            m.Itens.append({item, campo.Campo, campo.Descricao});
            if (!adicional.Joins.trimmed().isEmpty())
                m.JuncoesAdicionais.append(adicional.Joins.trimmed());
        }
    }
    if (escolha.AbaContas) {
        for (const TContaRelatorio &conta : escolha.Contas) {
            if (!conta.Selecionar)
                continue;
            // Each account becomes a subselect giving one value per carnê, so the accounts stand
            // side by side as columns without multiplying the rows. A carnê without a movement in
            // the account shows null.
            m.Itens.append({QStringLiteral("(select d.valor from ") + NomeSQL(escolha.Modulo)
                                + QStringLiteral("_movimentos d where d.referencial_carne = c.referencial and d.conta = ")
                                + QString::number(conta.Conta) + u')',
                            CampoDaConta(conta), conta.Descricao});
        }
    }
    // The pointers lead into escolha, which outlives this function's work. Just the
    // sub-dictionaries with a marked field are kept, so the others cost no join.
    QList<const TInfoSubDicionario *> ligadas;
    if (!complementar) {
        for (const TInfoSubDicionario &sub : escolha.SubDicionarios) {
            relava::MontaSqlCampos(m, sub.Campos, NomeSQL(sub.Alias));
            if (relava::AlgumMarcadoEm(sub.Campos))
                ligadas.append(&sub);
        }
    }
    // A select list cannot be empty, so the debt's key stands in. As it is no grid column, the
    // test for blank rows further down is left out too.
    if (m.Itens.isEmpty())
        m.Itens.append({QStringLiteral("A.D000"), QStringLiteral("D000"), QString(), false});

    QStringList linhas;
    // Every item must have been gathered by now: Escrever fixes the names, and an item added later
    // would be missing from the statement.
    linhas << QStringLiteral("SELECT") << QStringLiteral("DISTINCT") << relava::Escrever(m.Itens);
    linhas << QStringLiteral(" from ") + tabela + QStringLiteral(" a");
    linhas << QStringLiteral("left join KOLT_Execucao ad on (ad.id_execucao = a.id_execucao)");
    // Joins must follow the aliases they use: the instalments and the tribute table refer to c, so
    // they come after this line. The gathered extra joins go last, as they may refer to any alias
    // before them.
    linhas << QStringLiteral("left join KOLT_CARNES c on c.referencial_dados = a.D000 and c.referencial = a.D012");
    if (parcelas)
        linhas << QStringLiteral("left  join KOLT_PARCELAS p on (p.referencial_carne=c.referencial)");
    // The complementary tables' current rows point to the debt by its key.
    for (const TInfoSubDicionario *sub : ligadas) {
        // Changed on a copy, because the choice is const and its sub-dictionary should keep its
        // own alias and link field.
        TInfoSubDicionario ligada = *sub;
        ligada.Alias = NomeSQL(ligada.Alias);
        ligada.Tabela = NomeSQL(ligada.Tabela);
        ligada.SetCampoLigacao(QStringLiteral("A.D000"));
        linhas << ligada.LeftJoin;
    }
    if (tributos)
        linhas << QStringLiteral("left join zeq_tributos e on e.tributo = c.tributo");
    if (!m.JuncoesAdicionais.isEmpty())
        linhas << m.JuncoesAdicionais.join(QStringLiteral("\r\n"));

    QStringList condicoes;
    if (complementar)
        condicoes << QStringLiteral("(A.ATIVO = 1) AND (A.ID_USUARIO IS NULL) AND (A.DT_ALTERACAO IS NULL)");
    if (!escolha.Condicao.trimmed().isEmpty())
        condicoes << escolha.Condicao;
    if (tributos) {
        // The list has at least one entry here, since tributos is true only when one is marked.
        // The parentheses keep the "or" together once it is joined to the other conditions with
        // "and". As c is left joined, this also drops debts without a carnê.
        QStringList marcados;
        for (const TTributoRelatorio &tributo : escolha.Tributos)
            if (tributo.Selecionar)
                marcados << QStringLiteral("c.tributo = ") + TextoLiteralSQL(tributo.Tributo);
        condicoes << u'(' + marcados.join(QStringLiteral(" or ")) + u')';
    }
    // A row whose every column is blank says nothing and, the nulls sorting
    // first, would open the grid and the export: leave it out.
    QStringList algumValor;
    for (const relava::TItem &item : m.Itens)
        if (item.Coluna || (item.Nome == QLatin1String("NOME_TRIBUTO") && escolha.AbaTributos))
            algumValor << item.Expressao + QStringLiteral(" is not null");
    if (!algumValor.isEmpty())
        condicoes << u'(' + algumValor.join(QStringLiteral(" or ")) + u')';
    if (!condicoes.isEmpty())
        linhas << QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and "));
    // Zero or a negative limit means no limit. The dialect writes the clause, as databases differ
    // in its form.
    if (escolha.Limite > 0)
        linhas << dialeto.LimitaLinhas(escolha.Limite);

    // The grid's columns: the lists in the order they are read, the tribute
    // column after the additional fields.
    TSentencaRelatorio sentenca;
    sentenca.SQL = linhas.join(QStringLiteral("\r\n"));
    QList<TColunaRelatorio> tributo;
    for (const relava::TItem &item : m.Itens) {
        // Held apart so that it lands behind all the other columns, accounts and sub-dictionary
        // fields included. It gets a fixed caption because its item has none.
        if (item.Nome == QLatin1String("NOME_TRIBUTO"))
            tributo.append({item.Nome, QStringLiteral("Tributo"), false});
        else if (item.Coluna)
            sentenca.Colunas.append({item.Nome, item.Rotulo, false});
    }
    if (!tributo.isEmpty() && escolha.AbaTributos)
        sentenca.Colunas.append(tributo.first());
    return sentenca;
}

void AdicionarCamposFiltroAvancado(TConstrutorDeFiltro &construtor)
{
    // The prefixes C and P are the aliases MontarRelatorioAvancado gives to the carnê and
    // instalment tables, so renaming an alias there means changing these names too.
    const struct {
        const char *campo;
        const char *rotulo;
        // N marks the numeric fields, D the dates and C the text ones. For amounts the next two
        // values are the size and the decimals, for example 10 and 2.
        QChar tipo;
        int tamanho;
        int decimais;
    } campos[] = {{"C.STATUS", "Status do Carnê", u'N', 10, 0},
                  {"C.PAGTO", "Data de Pagamento Carnê", u'D', 0, 0},
                  {"C.VENCIMENTO", "Vencimento do Carnê", u'D', 0, 0},
                  {"C.VLR_PAGO", "Valor Pago Carnê", u'N', 10, 2},
                  {"C.TOTAL", "Total do Carnê", u'N', 10, 2},
                  {"C.TIPO_CARNE", "Tipo Carnê", u'N', 0, 0},
                  {"C.AVISO", "Aviso", u'C', 8, 0},
                  {"P.STATUS", "Status da Parcela", u'N', 10, 0},
                  {"P.DATA_PAGTO", "Data de Pagamento da Parcela", u'D', 0, 0},
                  {"P.VENCIMENTO", "Vencimento da Parcela", u'D', 0, 0},
                  {"P.VLR_PAGO", "Valor Pago da Parcela", u'N', 10, 2},
                  {"P.VALOR", "Valor da Parcela", u'N', 10, 2},
                  {"P.VL_ORIGINAL", "Valor Original da Parcela", u'N', 10, 2}};
    // The fields are declared in the order of the table above. Captions are read as UTF-8 for
    // their accents, while the names are plain ASCII.
    for (const auto &campo : campos)
        construtor.AddCampos(QString::fromLatin1(campo.campo), QString::fromUtf8(campo.rotulo), campo.tipo,
                             campo.tamanho, campo.decimais, QStringLiteral("nil"), QStringLiteral("ecNormal"));
}
