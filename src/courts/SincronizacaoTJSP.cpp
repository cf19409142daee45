/*
 * Fills the São Paulo court's reference tables from the text answers of its web service, adding
 * rows whose key is new and leaving stored ones untouched. One description per table gives its
 * columns, widths and key; the SQL text and the bound values both come from it, so they agree by
 * parameter name. A step fetches an answer (the last step, four in turn), a reading function turns
 * it into rows tagged with their table, and Gravar runs one insert per row through FLote. The
 * steps do not log on themselves, so Conectar comes first.
 */
#include "SincronizacaoTJSP.h"

#include "BancoSQL.h"
#include "ConfiguracaoAjuizamento.h"
#include "Excecoes.h"
#include "TJSPWebService.h"

#include <array>
#include <functional>

namespace sincTJSP {

// A column of a reference table as its parameter is bound.
struct TColuna
{
    const char *Nome;
    const char *Tipo;   // the cast of the parameter
    // Also tells text from number elsewhere: ValoresInsercao cuts when it is above 0 and converts
    // to an integer when it is 0.
    int Tamanho;        // the width a text is cut to; 0 for a number
};

// Describes one target table. MontarSQL builds the insert from it and ValoresInsercao walks the
// same Colunas, so a column added here also needs a value from the function that reads its rows.
struct TTabela
{
    const char *Nome;
    QList<TColuna> Colunas;
    // Each name must also stand in Colunas, or Coluna throws. The list cannot be empty: it forms
    // the join condition, and Gravar takes its first entry to name a row.
    QList<const char *> Chave;
    // Columns written with a fixed value: "EXIBIR" 1 on insert.
    bool Exibir = false;
};

constexpr TColuna Inteiro(const char *nome) { return {nome, "integer", 0}; }
constexpr TColuna Texto(const char *nome, int tamanho) { return {nome, "varchar", tamanho}; }

// In the order of TTabelaReferenciaTJSP.
const std::array<TTabela, 8> &Tabelas()
{
    // Indexed by the enum's numeric value, so the order and the count of 8 must change together
    // with the enum and with the array in SQLInsercao. Being a local static, it is built on first
    // use and the returned reference stays valid.
    static const std::array<TTabela, 8> tabelas{{
        {"KOLT_TJSP_FOROS",
         {Inteiro("ID_FORO"), Inteiro("ID_COMARCA"), Inteiro("ID_MUNICIPIO"), Texto("DS_FORO", 100),
          Texto("DS_COMARCA", 100), Texto("DS_MUNICIPIO", 100)},
         {"ID_FORO"}},
        {"KOLT_TJSP_VARAS",
         {Inteiro("ID_FORO"), Inteiro("ID_VARA"), Inteiro("ID_COMPETENCIA"), Texto("DS_VARA", 100),
          Texto("DS_COMPETENCIA", 100)},
         {"ID_FORO", "ID_VARA", "ID_COMPETENCIA"}},
        {"KOLT_TJSP_AREASCOMPECLASSES",
         {Inteiro("ID_CLASSE"), Inteiro("ID_COMPETENCIA"), Texto("DS_CLASSE", 100)},
         {"ID_CLASSE", "ID_COMPETENCIA"}},
        {"KOLT_TJSP_ASSUNTOS",
         {Inteiro("ID_ASSUNTO"), Texto("DS_ASSUNTO", 200), {"TP_ASSUNTO", "smallint", 0}},
         {"ID_ASSUNTO"}},
        {"KOLT_TJSP_TIPOSDOCDIGITAL", {Inteiro("ID_TIPO"), Texto("DS_TIPO", 200)}, {"ID_TIPO"}, true},
        {"KOLT_TJSP_TIPOSDIVERSAS", {Inteiro("ID_TIPO"), Texto("DS_TIPO", 200)}, {"ID_TIPO"}, true},
        {"KOLT_TJSP_CLASSETPPARTE",
         {Inteiro("ID_CLASSE"), Inteiro("ID_PARTE"), Texto("DS_PARTE", 100)},
         {"ID_CLASSE", "DS_PARTE"}},
        {"KOLT_TJSP_CATEGORIASECLASSES",
         {Inteiro("ID_CATEGORIA"), Inteiro("ID_CLASSE"), Texto("DS_CATEGORIA", 100), Texto("DS_CLASSE", 100)},
         {"ID_CATEGORIA", "ID_CLASSE"},
         true},
    }};
    return tabelas;
}

const TTabela &Tabela(TTabelaReferenciaTJSP tabela)
{
    return Tabelas().at(static_cast<size_t>(tabela));
}

const TColuna &Coluna(const TTabela &tabela, const QString &nome)
{
    for (const TColuna &coluna : tabela.Colunas)
        if (nome == QLatin1String(coluna.Nome))
            return coluna;
    // Reached when a key names a column that its table lacks. SQLInsercao builds all eight texts
    // on its first call, so one misspelt key stops the inserts of every table, not just its own.
    throw EKoltErro(QStringLiteral("Coluna %1 desconhecida em %2.").arg(nome, QLatin1String(tabela.Nome)));
}

// The cast gives the parameter a type, which a bare parameter in a select list has no column to
// take from. For a text the width decides and Tipo is ignored: DS_FORO gives cast(:DS_FORO as
// varchar(100)), ID_FORO gives cast(:ID_FORO as integer).
QString Parametro(const TColuna &coluna)
{
    const QString tipo = coluna.Tamanho > 0 ? QStringLiteral("varchar(%1)").arg(coluna.Tamanho)
                                            : QString::fromLatin1(coluna.Tipo);
    return QStringLiteral("cast(:%1 as %2)").arg(QLatin1String(coluna.Nome), tipo);
}

QString MontarSQL(const TTabela &tabela)
{
    QStringList colunas;
    QStringList valores;
    for (const TColuna &coluna : tabela.Colunas) {
        colunas << QLatin1String(coluna.Nome);
        valores << Parametro(coluna);
    }
    // EXIBIR goes in as a literal, not a parameter, so ValoresInsercao has no value to bind for
    // it.
    if (tabela.Exibir) {
        colunas << QStringLiteral("EXIBIR");
        valores << QStringLiteral("1");
    }
    // The left join looks for a stored row with the same key; when there is none its key columns
    // come back null and the single source row passes the filter. When one exists the select
    // yields nothing, so a repeated row inserts nothing and raises no key error.
    QStringList juncao;
    QStringList ausente;
    for (const char *chave : tabela.Chave) {
        // A key parameter occurs twice in the statement, in the select list and here, under one
        // name and with the same cast. A text key is therefore compared at its cut width: two
        // DS_PARTE values alike in their first 100 characters count as one.
        juncao << QStringLiteral("t.%1 = %2").arg(QLatin1String(chave), Parametro(Coluna(tabela, QLatin1String(chave))));
        ausente << QStringLiteral("t.%1 is null").arg(QLatin1String(chave));
    }
    return QStringLiteral("insert into %1 (%2) select %3 from ROJ_SEQUENCIA s left join %1 t on (%4) "
                          "where s.ID_SEQUENCIA = 1 and %5")
        .arg(QLatin1String(tabela.Nome), colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")),
             juncao.join(QStringLiteral(" and ")), ausente.join(QStringLiteral(" and ")));
}

// Each pair gives a parameter name and the position of its attribute in the element. Positions
// follow the order in which the court writes the attributes, as their names are not checked.
TLinhaReferenciaTJSP Linha(TTabelaReferenciaTJSP tabela, const QString &conteudo,
                           std::initializer_list<std::pair<const char *, int>> atributos)
{
    TLinhaReferenciaTJSP linha{tabela, {}};
    for (const auto &[nome, n] : atributos)
        linha.Valores.insert(QLatin1String(nome), TLeitorTagSync::Atributo(conteudo, n));
    return linha;
}

// Simple lists: one row per element of the answer.
QList<TLinhaReferenciaTJSP> LerLista(const QString &resposta, const QString &inicio, TTabelaReferenciaTJSP tabela,
                                     std::initializer_list<std::pair<const char *, int>> atributos)
{
    QList<TLinhaReferenciaTJSP> linhas;
    TLeitorTagSync leitor(resposta);
    QString conteudo;
    while (leitor.LerTagSync(inicio, QStringLiteral("/>"), conteudo))
        linhas << Linha(tabela, conteudo, atributos);
    return linhas;
}

} // namespace sincTJSP

bool TLeitorTagSync::LerTagSync(const QString &inicio, const QString &fecho, QString &conteudo)
{
    // The search is case sensitive and the start includes the "=", so the content begins at the
    // first attribute's opening quote. That is why the attribute named in the start is number 1.
    conteudo.clear();
    const QString abertura = QLatin1Char('<') + inicio;
    const qsizetype achado = FTexto.indexOf(abertura, FPosicao);
    if (achado < 0)
        return false;
    const qsizetype comeco = achado + abertura.size();
    const qsizetype fim = FTexto.indexOf(fecho, comeco);
    // A last element without its closing marker is still returned, with the rest of the text as
    // content; the next call then finds nothing.
    if (fim < 0) {
        conteudo = FTexto.mid(comeco);
        FPosicao = FTexto.size();
    } else {
        conteudo = FTexto.mid(comeco, fim - comeco);
        FPosicao = fim + fecho.size();
    }
    // Blank content also gives false, which ends the callers' while loops just as a missing
    // element does.
    return !conteudo.trimmed().isEmpty();
}

// Counts quotes from the start of the content. For n = 2 in "5" Nome="Centro" the loop runs three
// times, stopping at the quotes in positions 0, 2 and 9; the closing one is at 16, so 6 characters
// from position 10 are taken: Centro.
QString TLeitorTagSync::Atributo(const QString &conteudo, int n)
{
    qsizetype aspa = -1;
    for (int i = 0; i < 2 * n - 1; ++i) {
        aspa = conteudo.indexOf(QLatin1Char('"'), aspa + 1);
        if (aspa < 0)
            return {};
    }
    const qsizetype fecho = conteudo.indexOf(QLatin1Char('"'), aspa + 1);
    if (fecho < 0)
        return {};
    return conteudo.mid(aspa + 1, fecho - aspa - 1);
}

TSincronizacaoTJSP::TSincronizacaoTJSP(IControleProgresso *progresso)
    : FLote(AliasPadrao, progresso)
{
    FLote.ConfirmarACada(LinhasPorConfirmacao);
    // Stopping early loses little, since a rerun skips stored keys. With 500 rows per
    // confirmation, a failure at row 1,101 leaves at least the first 1,000 stored.
    FLote.PararNaPrimeiraRecusa(true);
}

void TSincronizacaoTJSP::Conectar(TTJSPWebService &cliente)
{
    if (!cliente.SolicitaLogon(CertificadoInstituicao()))
        throw ERecusa(TituloConexao, QStringLiteral("Erro ao conectar no serviço do tribunal!\r\n%1: %2")
                                         .arg(cliente.GetCodigo())
                                         .arg(cliente.GetDescricao()));
}

QList<TLinhaReferenciaTJSP> TSincronizacaoTJSP::LerForosEVaras(const QString &resposta)
{
    using T = TTabelaReferenciaTJSP;
    QList<TLinhaReferenciaTJSP> linhas;
    TLeitorTagSync foros(resposta);
    QString foro;
    while (foros.LerTagSync(QStringLiteral("Foro Codigo="), QStringLiteral("</Foro>"), foro)) {
        // The content runs to the closing Foro tag and so holds the varas too; the forum's own six
        // attributes are read first because they come before any nested element.
        linhas << sincTJSP::Linha(T::Foro, foro,
                                  {{"ID_FORO", 1}, {"DS_FORO", 2}, {"ID_COMARCA", 3}, {"DS_COMARCA", 4},
                                   {"ID_MUNICIPIO", 5}, {"DS_MUNICIPIO", 6}});
        const QString idForo = linhas.last().Valores.value(QStringLiteral("ID_FORO"));
        // A second reader over this forum's content alone keeps its varas from mixing with those
        // of the next forum. The Vara element carries no forum id, so it is added to each row; a
        // forum with two varas gives three rows, the forum first.
        TLeitorTagSync varas(foro);
        QString vara;
        while (varas.LerTagSync(QStringLiteral("Vara Codigo="), QStringLiteral("</Vara>"), vara)) {
            linhas << sincTJSP::Linha(T::Vara, vara,
                                      {{"ID_VARA", 1}, {"DS_VARA", 2}, {"DS_COMPETENCIA", 3}, {"ID_COMPETENCIA", 4}});
            linhas.last().Valores.insert(QStringLiteral("ID_FORO"), idForo);
        }
    }
    return linhas;
}

QList<TLinhaReferenciaTJSP> TSincronizacaoTJSP::LerClasses(const QString &resposta)
{
    QList<TLinhaReferenciaTJSP> linhas;
    TLeitorTagSync competencias(resposta);
    QString competencia;
    while (competencias.LerTagSync(QStringLiteral("Competencia Codigo="), QStringLiteral("</Competencia>"),
                                   competencia)) {
        // The competence gives no row of its own, only its id for each class below it. A class
        // listed under two competences gives two rows, which the two-column key keeps apart.
        const QString idCompetencia = TLeitorTagSync::Atributo(competencia, 1);
        TLeitorTagSync classes(competencia);
        QString classe;
        while (classes.LerTagSync(QStringLiteral("Classe Codigo="), QStringLiteral("/>"), classe)) {
            linhas << sincTJSP::Linha(TTabelaReferenciaTJSP::Classe, classe, {{"ID_CLASSE", 1}, {"DS_CLASSE", 2}});
            linhas.last().Valores.insert(QStringLiteral("ID_COMPETENCIA"), idCompetencia);
        }
    }
    return linhas;
}

QList<TLinhaReferenciaTJSP> TSincronizacaoTJSP::LerAssuntos(const QString &resposta)
{
    // The start is spelt with a small "c" here, unlike the other lists, and the description is the
    // third attribute, not the second.
    QList<TLinhaReferenciaTJSP> linhas = sincTJSP::LerLista(resposta, QStringLiteral("Assunto codigo="),
                                                            TTabelaReferenciaTJSP::Assunto,
                                                            {{"ID_ASSUNTO", 1}, {"DS_ASSUNTO", 3}});
    // The answer is not read for this column, yet it is bound as a number: without a value,
    // ValoresInsercao would refuse the row.
    for (TLinhaReferenciaTJSP &linha : linhas)
        linha.Valores.insert(QStringLiteral("TP_ASSUNTO"), QStringLiteral("1"));
    return linhas;
}

QList<TLinhaReferenciaTJSP> TSincronizacaoTJSP::LerTiposDocDigital(const QString &resposta)
{
    return sincTJSP::LerLista(resposta, QStringLiteral("Documento Descricao="), TTabelaReferenciaTJSP::TipoDocDigital,
                              {{"DS_TIPO", 1}, {"ID_TIPO", 2}});
}

QList<TLinhaReferenciaTJSP> TSincronizacaoTJSP::LerTiposDiversas(const QString &resposta)
{
    return sincTJSP::LerLista(resposta, QStringLiteral("Tipo Descricao="), TTabelaReferenciaTJSP::TipoDiversa,
                              {{"DS_TIPO", 1}, {"ID_TIPO", 2}});
}

QList<TLinhaReferenciaTJSP> TSincronizacaoTJSP::LerClasseTpParte(const QString &resposta)
{
    QList<TLinhaReferenciaTJSP> linhas;
    TLeitorTagSync classes(resposta);
    QString classe;
    while (classes.LerTagSync(QStringLiteral("Classe Descricao="), QStringLiteral("</Classe>"), classe)) {
        const QString idClasse = TLeitorTagSync::Atributo(classe, 2);
        TLeitorTagSync partes(classe);
        QString parte;
        // Numbers the parties from 1 within each class, since ID_PARTE is not read from the
        // answer. This is why the table's key uses DS_PARTE instead.
        int posicao = 0;
        while (partes.LerTagSync(QStringLiteral("Parte Descricao="), QStringLiteral("/>"), parte)) {
            linhas << sincTJSP::Linha(TTabelaReferenciaTJSP::ClasseTpParte, parte, {{"DS_PARTE", 1}});
            linhas.last().Valores.insert(QStringLiteral("ID_CLASSE"), idClasse);
            linhas.last().Valores.insert(QStringLiteral("ID_PARTE"), QString::number(++posicao));
        }
    }
    return linhas;
}

QList<TLinhaReferenciaTJSP> TSincronizacaoTJSP::LerCategoriasEClasses(const QString &resposta)
{
    QList<TLinhaReferenciaTJSP> linhas;
    TLeitorTagSync categorias(resposta);
    QString categoria;
    while (categorias.LerTagSync(QStringLiteral("Categoria Descricao="), QStringLiteral("</Categoria>"), categoria)) {
        // The category's id and description are repeated on each of its classes, as the table
        // holds one row per pair; a category without classes gives no row.
        const QString idCategoria = TLeitorTagSync::Atributo(categoria, 2);
        const QString dsCategoria = TLeitorTagSync::Atributo(categoria, 1);
        TLeitorTagSync classes(categoria);
        QString classe;
        while (classes.LerTagSync(QStringLiteral("Classe Descricao="), QStringLiteral("/>"), classe)) {
            linhas << sincTJSP::Linha(TTabelaReferenciaTJSP::CategoriaClasse, classe, {{"DS_CLASSE", 1}, {"ID_CLASSE", 2}});
            linhas.last().Valores.insert(QStringLiteral("ID_CATEGORIA"), idCategoria);
            linhas.last().Valores.insert(QStringLiteral("DS_CATEGORIA"), dsCategoria);
        }
    }
    return linhas;
}

QString TSincronizacaoTJSP::SQLInsercao(TTabelaReferenciaTJSP tabela)
{
    // Built once, on the first call for any table, then shared by all rows.
    static const std::array<QString, 8> textos = [] {
        std::array<QString, 8> sql;
        for (size_t i = 0; i < sql.size(); ++i)
            sql[i] = sincTJSP::MontarSQL(sincTJSP::Tabelas()[i]);
        return sql;
    }();
    return textos.at(static_cast<size_t>(tabela));
}

TValoresSQL TSincronizacaoTJSP::ValoresInsercao(const TLinhaReferenciaTJSP &linha)
{
    const sincTJSP::TTabela &tabela = sincTJSP::Tabela(linha.Tabela);
    TValoresSQL valores;
    for (const sincTJSP::TColuna &coluna : tabela.Colunas) {
        const QString nome = QLatin1String(coluna.Nome);
        const QString valor = linha.Valores.value(nome);
        if (coluna.Tamanho > 0) {
            valores.append({nome, valor.left(coluna.Tamanho)});
            continue;
        }
        bool ok = false;
        const int numero = valor.trimmed().toInt(&ok);
        // Also true for a missing or empty attribute and for a number beyond the range of int,
        // such as 2147483648. A missing text, by contrast, is bound as an empty string.
        if (!ok)
            throw ERecusa(QStringLiteral("Sincronizar Dados"),
                          QStringLiteral("O tribunal informou %1 \"%2\", que não é um número.").arg(nome, valor));
        valores.append({nome, numero});
    }
    return valores;
}

TResultadoLote TSincronizacaoTJSP::Gravar(const QList<TLinhaReferenciaTJSP> &linhas, const QString &texto)
{
    return FLote.Executar(
        static_cast<int>(linhas.size()), texto,
        [&](int indice) {
            const TLinhaReferenciaTJSP &linha = linhas.at(indice);
            return QStringLiteral("%1 %2").arg(QLatin1String(sincTJSP::Tabela(linha.Tabela).Nome),
                                              linha.Valores.value(QLatin1String(sincTJSP::Tabela(linha.Tabela).Chave.first())));
        },
        [&](int indice) {
            // The conversion happens inside the callback, so a bad id counts as the failure of its
            // own row, after the rows before it were tried.
            const TLinhaReferenciaTJSP &linha = linhas.at(indice);
            ExecutarSQL(AliasPadrao, SQLInsercao(linha.Tabela), ValoresInsercao(linha));
        });
}

TResultadoLote TSincronizacaoTJSP::Passo1(TTJSPWebService &cliente)
{
    // The answer is fetched and read in full before Gravar starts, so a request that throws leaves
    // nothing half written.
    return Gravar(LerForosEVaras(cliente.getForoseVaras()), QStringLiteral("Sincronizando foros e varas"));
}

TResultadoLote TSincronizacaoTJSP::Passo2(TTJSPWebService &cliente, int foro)
{
    return Gravar(LerClasses(cliente.getAreasCompetenciasEClasses(foro)), QStringLiteral("Sincronizando classes"));
}

TResultadoLote TSincronizacaoTJSP::Passo3(TTJSPWebService &cliente, int competencia, int classe)
{
    return Gravar(LerAssuntos(cliente.getAssuntos(competencia, classe)), QStringLiteral("Sincronizando assuntos"));
}

TResultadoLote TSincronizacaoTJSP::Passo4(TTJSPWebService &cliente)
{
    // Each list is written as it comes: a later call that fails leaves the
    // lists before it written.
    const QString texto = QStringLiteral("Sincronizando demais dados acessórios");
    // Functions rather than ready lists, so that each request is made only when the loop reaches
    // it.
    const std::array<std::function<QList<TLinhaReferenciaTJSP>()>, 4> listas{
        [&] { return LerTiposDocDigital(cliente.getTiposDocDigital()); },
        [&] { return LerTiposDiversas(cliente.getTiposDiversas()); },
        [&] { return LerClasseTpParte(cliente.getClasseTpParte()); },
        [&] { return LerCategoriasEClasses(cliente.getCategoriasEClasses()); },
    };
    TResultadoLote total;
    for (const auto &lista : listas) {
        const TResultadoLote resultado = Gravar(lista(), texto);
        total.Concluidos += resultado.Concluidos;
        total.Recusados += resultado.Recusados;
        // A refusal also marks the total as interrupted, because the lists after it are not
        // requested. If the first list completes 30 rows and the second 40 with 1 refused, the
        // total is 70 completed, 1 refused, interrupted.
        if (resultado.Interrompido || resultado.Recusados > 0) {
            total.Interrompido = true;
            break;
        }
    }
    return total;
}
