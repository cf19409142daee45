/*
 * Lists the calculated carnês of a module and gives their unnumbered instalments numbers in a
 * covenant's sequence. Carregar queries the carnês into FTodos and Listar copies rows from there
 * into FCarnes, so Filtrar can run again and again without another query, with gerazeq_Avaliador
 * judging the row FTodos stands on. Processar takes its carnês from FCarnes, which means that the
 * filter in force decides what gets numbered. Carregar has to come before Filtrar, and the
 * composer's condition has to be built on the fields given by DeclararCampos, because the
 * evaluator recognises a field by its expression.
 */
#include "GeraZeqNumero.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CondicoesFiltro.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FiltroAtual.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "ListaChaves.h"
#include "ServicosDicionario.h"
#include "TabelasCarne.h"
#include "ZeqNumero.h"

#include <QHash>
#include <QVariant>

#include <algorithm>
#include <functional>

namespace {

// The carnês' list; %1 the module's carnê table.
const QString gerazeq_SQLCarnes = QStringLiteral(
    "select tb.REFERENCIAL, tb.TOTAL, tb.TRIBUTO, t.DESCRICAO as DS_TRIBUTO, cast(tb.AVISO as varchar(8)) as AVISO,\n"
    "  tb.DEVEDOR, p.NOME_RAZAO, tb.COMPETENCIA\n"
    "from %1 tb\n"
    "  left join ZEQ_TRIBUTOS t on (t.TRIBUTO = tb.TRIBUTO)\n"
    "  left join ROJ_PESSOA p on (p.ID_PESSOA = tb.DEVEDOR)\n"
    "where tb.STATUS = 1\n"
    "order by tb.REFERENCIAL");

// The carnês' instalments that have no number in the sequence yet; %1 the
// instalment table, %2 its link to the carnê, %3 the condition on the
// carnês of a slice.
const QString gerazeq_SQLParcelas = QStringLiteral(
    "select p.%2, p.REFERENCIAL from %1 p where %3 and not exists (select 1 from ZEQ_NUMERO z "
    "where z.SEQUENCIA = :SEQUENCIA and z.MODULO = :MODULO and z.REF_PARCELA = p.REFERENCIAL) "
    "order by p.%2, p.REFERENCIAL");

// The left join keeps a covenant whose sequence has no row in ZEQ_SEQUENCIA; its sequence
// description then comes out empty.
const QString gerazeq_SQLConvenios = QStringLiteral(
    "select c.REFERENCIAL, c.DESCRICAO, c.SEQUENCIA, s.DS_SEQUENCIA\n"
    "from FYQ_CONVENIOS c\n"
    "  left join ZEQ_SEQUENCIA s on (s.SEQUENCIA = c.SEQUENCIA)\n"
    "where c.SEQUENCIA is not null\n"
    "order by c.REFERENCIAL");

// Carnês confirmed together: a commit per carnê costs more than the
// carnê's own statements. Each carnê stays a unit of its own: when one
// fails, its chunk is run again carnê by carnê, so the carnês before it are
// kept and the failing one leaves nothing.
constexpr int gerazeq_CarnesPorConfirmacao = 100;

// These names tie a field's LookUp to the data set registered under the same name in
// DeclararCampos, so both places use the constants.
const QString gerazeq_Tributos = QStringLiteral("Tributos");
const QString gerazeq_Pessoas = QStringLiteral("Pessoas");

// A field the composer offers: the expression its condition tests (the
// report's carnê table is "tb"), and the column of the list holding the
// same value, which the list is filtered on.
struct gerazeq_Campo
{
    // Also serves as the key: Condicao finds the entry by comparing this text with the composer's
    // NomeCampo, so it must match exactly.
    QString Expressao;
    QString Legenda;
    // N on the numeric columns of the list, C on the text ones.
    QChar Tipo;
    int Tamanho;
    int Decimais;
    // A lookup name, or the text "nil" for a field that has none.
    QString LookUp;
    // Must be one of the names created by gerazeq_DefinirCampos, since Condicao reads the row's
    // value by it.
    QString Coluna;
};

// The list is built on the first call and the same object is returned afterwards. Condicao depends
// on this: it takes cbegin and cend from separate calls, and they must belong to one list.
const QList<gerazeq_Campo> &gerazeq_Campos()
{
    static const QList<gerazeq_Campo> campos{
        {QStringLiteral("tb.REFERENCIAL"), QStringLiteral("Referencial do Carnê"), u'N', 0, 0, QStringLiteral("nil"),
         QStringLiteral("REFERENCIAL")},
        {QStringLiteral("tb.TOTAL"), QStringLiteral("Total"), u'N', 0, 2, QStringLiteral("nil"), QStringLiteral("TOTAL")},
        {QStringLiteral("tb.TRIBUTO"), QStringLiteral("Tributo"), u'C', 2, 0, gerazeq_Tributos, QStringLiteral("TRIBUTO")},
        {QStringLiteral("cast(tb.AVISO as varchar(8))"), QStringLiteral("Aviso"), u'C', 8, 0, QStringLiteral("nil"),
         QStringLiteral("AVISO")},
        {QStringLiteral("tb.DEVEDOR"), QStringLiteral("Devedor"), u'N', 0, 0, gerazeq_Pessoas, QStringLiteral("DEVEDOR")},
        {QStringLiteral("tb.COMPETENCIA"), QStringLiteral("Competencia"), u'C', 8, 0, QStringLiteral("nil"),
         QStringLiteral("COMPETENCIA")},
    };
    return campos;
}

// FTodos and FCarnes both get their fields from here, in the same order. Listar copies values by
// position and Processar reads column 0 as the carnê's reference, so a new field belongs after
// REFERENCIAL.
void gerazeq_DefinirCampos(TConjuntoDados &dados)
{
    TCampo referencial = NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial"));
    TCampo total = NovoCampo(QStringLiteral("TOTAL"), QMetaType::Double, QStringLiteral("Total"));
    total.FormatoExibicao = QStringLiteral("#,##0.00");
    total.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    dados.AdicionarCampo(referencial);
    dados.AdicionarCampo(total);
    // The code is kept beside its description because the filter tests TRIBUTO, not DS_TRIBUTO;
    // DEVEDOR and NOME_RAZAO are paired for the same reason.
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TRIBUTO"), QMetaType::QString, QString(), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DS_TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("AVISO"), QMetaType::QString, QStringLiteral("Aviso")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DEVEDOR"), QMetaType::Int, QString(), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOME_RAZAO"), QMetaType::QString, QStringLiteral("Devedor")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("COMPETENCIA"), QMetaType::QString, QString(), false));
    dados.DefinirCamposChave(QStringLiteral("REFERENCIAL"));
}

// ---- The composer's condition checked on a row of the list, as the
// server would check it: SQL's nulls (a comparison with a null is false),
// and texts compared as the condition compares them on the main
// connection's server (AjustaFiltroTexto on both sides).

class gerazeq_Avaliador
{
public:
    // Keeps references to both arguments, so the composer and the parsed filter must outlive the
    // evaluator.
    gerazeq_Avaliador(const TConstrutorDeFiltro &construtor, const TFiltroAtual &filtro)
        : FConstrutor(construtor), FFiltro(filtro), FDeclaracoes(construtor)
    {
    }

    // Judges the row on which linha is currently placed. A filter without lines accepts it,
    // because Grupo starts from true.
    bool Aceita(const TConjuntoDados &linha) const
    {
        int posicao = 0;
        return Grupo(linha, posicao);
    }

private:
    // The rows from posicao up to the ")" closing the group (or the end):
    // AND binds before OR, as in SQL.
    bool Grupo(const TConjuntoDados &linha, int &posicao) const
    {
        const QList<TLinhaFiltro> &linhas = FFiltro.Linhas();
        // ou holds the result of the AND runs already finished, termo the run still open. For "A
        // or B and C" with A true, B false and C true: termo is true after A; the OR moves it to
        // ou and starts termo at false; the AND leaves termo false; the result is true or false,
        // hence true.
        bool ou = false;
        bool termo = true;
        bool primeiro = true;
        while (posicao < linhas.size()) {
            // The position moves on before the line is used, so a nested call starts at the first
            // line inside its parenthesis and returns with the position just past the closing one.
            const TLinhaFiltro &atual = linhas.at(posicao++);
            if (atual.Fecha())
                break;
            // The value is worked out even when the result is already settled, because the
            // recursive call is what carries posicao over the nested group. A line that opens a
            // group has no condition of its own; its connection joins the whole group.
            const bool valor = atual.Abre() ? Grupo(linha, posicao) : Condicao(atual, linha);
            // The first line's connection is ignored, and a connection other than OR counts as
            // AND.
            if (!primeiro && atual.ConexaoSQL.trimmed().compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0) {
                ou = ou || termo;
                termo = valor;
            } else {
                termo = primeiro ? valor : termo && valor;
            }
            primeiro = false;
        }
        return ou || termo;
    }

    // Turns one filter line into a test on the list's column. A field not in gerazeq_Campos, or a
    // value type other than the three handled, raises an error instead of counting as true or
    // false.
    bool Condicao(const TLinhaFiltro &linhaFiltro, const TConjuntoDados &linha) const
    {
        const TCampoFiltro campo = FConstrutor.GetCampo(linhaFiltro.IdCampo);
        const auto declarado = std::find_if(gerazeq_Campos().cbegin(), gerazeq_Campos().cend(),
                                            [&](const gerazeq_Campo &c) { return c.Expressao == campo.NomeCampo; });
        if (declarado == gerazeq_Campos().cend())
            throw EKoltErro(QStringLiteral("O campo \"%1\" não pode filtrar a lista.").arg(campo.DescricaoCampo));
        const QVariant valor = linha.Valor(declarado->Coluna);
        const TTipoValorFiltro tipo = FDeclaracoes.TipoValor(campo);
        // An operator number has meaning only together with the value type: 2 is "less than" for a
        // number but "is null" for a lookup.
        const int operador = FFiltro.Operador(linhaFiltro);
        switch (tipo) {
        case TTipoValorFiltro::Numero:
            return Numero(valor, operador, FFiltro.Valor(linhaFiltro));
        case TTipoValorFiltro::Texto:
            return Texto(valor, tipo, operador, FFiltro.Valor(linhaFiltro));
        case TTipoValorFiltro::LookUp:
            return LookUp(valor, operador, linhaFiltro.ValorSQL);
        default:
            throw EKoltErro(QStringLiteral("O campo \"%1\" não pode filtrar a lista.").arg(campo.DescricaoCampo));
        }
    }

    // comparacao carries only a sign: negative when the row's value is below the filter's. A row
    // value of 5 against 8 arrives as -1, so operators 2, 3 and 5 hold and 0, 1 and 4 do not. An
    // operator outside 0 to 5 is false.
    static bool Comparar(int comparacao, int operador)
    {
        switch (operador) {
        case 0: return comparacao == 0;
        case 1: return comparacao > 0;
        case 2: return comparacao < 0;
        case 3: return comparacao != 0;
        case 4: return comparacao >= 0;
        case 5: return comparacao <= 0;
        default: return false;
        }
    }

    static bool Numero(const QVariant &valor, int operador, const TValorFiltro &filtro)
    {
        // Comes before the operators so that a null also fails "different" and "not in the list",
        // as it does in SQL.
        if (ValorNulo(valor))
            return false;
        const double numero = valor.toDouble();
        if (OperadorLista(TTipoValorFiltro::Numero, operador)) {
            const bool consta = std::any_of(filtro.Lista.cbegin(), filtro.Lista.cend(),
                                            [&](const QString &item) { return item.toDouble() == numero; });
            // 6 asks for membership; the other list operator is its negation.
            return operador == 6 ? consta : !consta;
        }
        return Comparar(numero < filtro.Numero ? -1 : (numero > filtro.Numero ? 1 : 0), operador);
    }

    static bool Texto(const QVariant &valor, TTipoValorFiltro tipo, int operador, const TValorFiltro &filtro)
    {
        // The empty tests come ahead of the null check below because they are the only text
        // operators a null can satisfy: 12 asks for a null, the other for a value.
        if (OperadorVazio(tipo, operador))
            return operador == 12 ? ValorNulo(valor) : !ValorNulo(valor);
        if (ValorNulo(valor))
            return false;
        const QString texto = AjustaFiltroTexto(valor.toString());
        if (OperadorLista(tipo, operador)) {
            const bool consta = std::any_of(filtro.Lista.cbegin(), filtro.Lista.cend(),
                                            [&](const QString &item) { return AjustaFiltroTexto(item) == texto; });
            return operador == 14 ? consta : !consta;
        }
        const QString procurado = AjustaFiltroTexto(filtro.Texto);
        if (OperadorLike(operador)) {
            // Operators 6 to 8 affirm the three shapes and those from 9 on deny them in the same
            // order. Operator 10 gives (10 - 6) % 3 = 1, a "contains" test, and as 10 is not below
            // 9 the answer is turned round: "does not contain".
            const int forma = (operador - 6) % 3;   // begins, contains, ends
            const bool achou = forma == 0   ? texto.startsWith(procurado)
                               : forma == 1 ? texto.contains(procurado)
                                            : texto.endsWith(procurado);
            return operador < 9 ? achou : !achou;
        }
        return Comparar(texto.compare(procurado), operador);
    }

    // The lookup's value as the condition holds it: a number, or a quoted
    // text (TextoLiteralSQL).
    static bool LookUp(const QVariant &valor, int operador, const QString &valorSQL)
    {
        // Answered before the null check for the same reason as in Texto: 2 wants a null, 3 a
        // value.
        if (operador == 2 || operador == 3)
            return operador == 2 ? ValorNulo(valor) : !ValorNulo(valor);
        if (ValorNulo(valor))
            return false;
        bool igual = false;
        // The opening quote tells a text key from a numeric one.
        if (valorSQL.startsWith(u'\'')) {
            // Drops the outer quotes and undoes the doubling inside: 'D''AVILA' becomes D'AVILA.
            // The comparison then trims both sides, so padding in a fixed-width column does not
            // spoil it.
            const QString texto = valorSQL.mid(1, valorSQL.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            igual = valor.toString().trimmed() == texto.trimmed();
        } else {
            igual = valor.toDouble() == valorSQL.toDouble();
        }
        // At this point an operator other than 0 means "different".
        return operador == 0 ? igual : !igual;
    }

    const TConstrutorDeFiltro &FConstrutor;
    const TFiltroAtual &FFiltro;
    TDeclaracoesFiltro FDeclaracoes;
};

} // namespace

// Prepares the four data sets without opening any of them: Carregar opens the carnês, and the two
// lookup sets are handed to the composer still closed.
TGeraZeqNumero::TGeraZeqNumero(const QString &modulo)
    : FTodos(QStringLiteral("qryCarnes")),
      FCarnes(QStringLiteral("cdsCarnes")),
      FTributos(QStringLiteral("qryTributos")),
      FPessoas(QStringLiteral("qryPessoas"))
{
    const TTabelasCarne tabelas = TabelasCarne(modulo);
    FModulo = tabelas.Modulo;
    FLigacaoCarne = tabelas.LigacaoCarne;
    // Fills only %1 and %2. The %3 stays in the text for LerPorFatias, which needs a place for the
    // condition on each slice of carnês.
    FSQLParcelas = gerazeq_SQLParcelas.arg(tabelas.Parcelas, tabelas.LigacaoCarne);
    gerazeq_DefinirCampos(FTodos);
    gerazeq_DefinirCampos(FCarnes);
    FTodos.DefinirConexao(AliasPadrao);
    FTodos.DefinirSQL(gerazeq_SQLCarnes.arg(tabelas.Carnes));

    FTributos.DefinirConexao(AliasPadrao);
    // The column aliases here and in the persons' query are the names DeclararCampos passes to
    // AddLookUp; rename them together.
    FTributos.DefinirSQL(QStringLiteral("select TRIBUTO as IDTRIBUTO, DESCRICAO as DSTRIBUTO from ZEQ_TRIBUTOS "
                                        "where MODULO = :MODULO order by TRIBUTO"));
    FTributos.DefinirParametro(QStringLiteral("MODULO"), FModulo);
    FPessoas.DefinirConexao(AliasPadrao);
    FPessoas.DefinirSQL(QStringLiteral("select ID_PESSOA as IDPESSOA, NOME_RAZAO as DSPESSOA from ROJ_PESSOA "
                                       "order by NOME_RAZAO, ID_PESSOA"));
}

// The values are read by position, so the order of the columns in gerazeq_SQLConvenios must follow
// the order of TConvenioZeq's members.
QList<TConvenioZeq> TGeraZeqNumero::Convenios()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(gerazeq_SQLConvenios);
    consulta.Executar();
    QList<TConvenioZeq> convenios;
    while (consulta.Proximo()) {
        convenios.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString(), consulta.Valor(2).toInt(),
                          consulta.Valor(3).toString()});
    }
    return convenios;
}

// Closing first makes a second call read the table again. The filter in force is dropped, since
// the list is refilled without a test.
void TGeraZeqNumero::Carregar()
{
    FTodos.Fechar();
    FTodos.Abrir();
    Listar({});
}

// The rows read that the test accepts (every row without one), in order.
void TGeraZeqNumero::Listar(const std::function<bool()> &aceita)
{
    TControlesDesabilitados quietos(FCarnes);
    FCarnes.CriarDados();
    for (FTodos.Primeiro(); !FTodos.Fim(); FTodos.Proximo()) {
        // The test takes no argument: it looks at FTodos where this loop has placed it, so it must
        // not move that cursor.
        if (aceita && !aceita())
            continue;
        FCarnes.Adicionar();
        for (int campo = 0; campo < FTodos.Campos().size(); ++campo)
            FCarnes.DefinirValor(campo, FTodos.Valor(campo));
        FCarnes.Gravar();
    }
    FCarnes.Primeiro();
}

// Clears the composer's earlier fields and lookups first, so it can be called again on the same
// composer. The composer receives the addresses of FTributos and FPessoas, so this object must
// live as long as the composer may use them.
void TGeraZeqNumero::DeclararCampos(TConstrutorDeFiltro &construtor)
{
    construtor.LimpaCampos();
    construtor.ListaLookUp.clear();
    construtor.SetMode(TConstrutorDeFiltro::moSQL);
    for (const gerazeq_Campo &campo : gerazeq_Campos()) {
        construtor.AddCampos(campo.Expressao, campo.Legenda, campo.Tipo, campo.Tamanho, campo.Decimais, campo.LookUp,
                             QStringLiteral("ecNormal"));
    }
    // The key type follows the field that uses the lookup: text for tributes, number for persons.
    // The evaluator's LookUp accepts either form.
    construtor.AddLookUp(gerazeq_Tributos, QStringLiteral("DSTRIBUTO"), QStringLiteral("IDTRIBUTO"), u'C', &FTributos);
    construtor.AddLookUp(gerazeq_Pessoas, QStringLiteral("DSPESSOA"), QStringLiteral("IDPESSOA"), u'N', &FPessoas);
}

// The composer's XML is what gets evaluated; its SQL text in Resultado only tells whether there is
// a condition at all.
void TGeraZeqNumero::Filtrar(const TConstrutorDeFiltro &construtor)
{
    if (construtor.Resultado.trimmed().isEmpty()) {
        Listar({});
        return;
    }
    if (construtor.XMLFiltro.trimmed().isEmpty())
        throw EKoltErro(QStringLiteral("O filtro não pode ser aplicado à lista de carnês: refaça-o."));
    TFiltroAtual filtro(construtor);
    filtro.CarregarXML(construtor.XMLFiltro);
    const gerazeq_Avaliador avaliador(construtor, filtro);
    // FTodos goes in by reference, so each call sees the row Listar has reached.
    Listar([&] { return avaliador.Aceita(FTodos); });
}

int TGeraZeqNumero::Processar(const TConvenioZeq &convenio, IControleProgresso *progresso)
{
    // The references are copied before anything runs, which gives the batch a fixed index for each
    // carnê and leaves the list's current row alone.
    QList<int> carnes;
    for (int linha = 0; linha < FCarnes.rowCount(); ++linha)
        carnes.append(FCarnes.data(FCarnes.index(linha, 0), Qt::EditRole).toInt());

    // The instalments still without a number are read once for the run,
    // before any is numbered: a lookup per instalment in a table the run
    // fills would be planned for the table as it stood, and on PostgreSQL
    // its cost grew with every number written.
    const QString modulo = FModulo.isEmpty() ? Info.Modulo : FModulo;
    // Instalments by carnê, in the order of the query. A carnê whose instalments are all numbered
    // has no entry, and value() below then supplies an empty list.
    QHash<int, QList<int>> semNumero;
    // The carnês are passed as a list and the query runs slice by slice, each slice testing the
    // instalment's link column against part of that list.
    LerPorFatias(
        AliasPadrao, FSQLParcelas, QStringLiteral("p.") + FLigacaoCarne, carnes,
        [&semNumero](const TConsulta &parcela) {
            semNumero[parcela.Valor(0).toInt()].append(parcela.Valor(1).toInt());
        },
        {{QStringLiteral("SEQUENCIA"), convenio.Sequencia}, {QStringLiteral("MODULO"), modulo}});
    TExecucaoLote lote(AliasPadrao, progresso);
    lote.PararNaPrimeiraRecusa(true);
    lote.ConfirmarACada(gerazeq_CarnesPorConfirmacao);
    const TResultadoLote resultado = lote.Executar(
        int(carnes.size()), QStringLiteral("Gerando ZEQ Número"),
        [&](int indice) { return QStringLiteral("Carnê %1").arg(carnes.at(indice)); },
        [&](int indice) { ZeqNumero::NovosNumeros(convenio.Sequencia, modulo, semNumero.value(carnes.at(indice))); });
    // The run stops at its first refusal, so the first one in the list is the cause. This check
    // and the next come before the audit line, which is therefore written only for a run that was
    // neither refused nor interrupted.
    if (!lote.Recusas().isEmpty())
        throw EKoltErro(lote.Recusas().constFirst().Motivo);
    if (resultado.Interrompido)
        throw EAbortado(QStringLiteral("Geração de ZEQ Número interrompida."));
    AuditarNoPrograma(QStringLiteral("Usuário ") + Info.Usuario + QStringLiteral(" gerou zeq número para o convênio ")
                      + convenio.Descricao);
    return resultado.Concluidos;
}
