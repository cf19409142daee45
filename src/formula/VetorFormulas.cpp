/*
 * Turns constant tables of formula kinds, inputs and outputs into shared lists of ";"-separated
 * lines, and answers questions by splitting those lines again. VetorFormulas_Criar must come
 * first, then VetorFormulas_Preencher for one module; until the lists exist, the accessors throw.
 * The lookups scan the lists from the top, while Parametros, VariaveisInternas and ZerarParametros
 * carry the names found there into a TMathParser as variables. The lists and their user count are
 * process-wide, so a refill for another module changes what all their users see.
 */
#include "VetorFormulas.h"

#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "MathParser.h"

#include <iterator>
#include <memory>

namespace {

// ---- The catalogue compiled into the program

struct TTipoCatalogo {
    // Links the three tables: inputs and outputs belong to the kind with the same number in their
    // own Tipo.
    int Tipo;
    const char *Nome;
    // Goes to Lista_Config as the setting TEMCARNE, not into the rule row, so it is read with
    // ParametroFormula and not with Regras.
    const char *TemCarne;
    // From here to CampoCritica the members follow fields 2 to 13 of the rule row. The table rows
    // are initialised by position, so moving a member means moving its value in every row.
    const char *Tabela;
    const char *CampoNoResulta;
    const char *PodeGravar;
    const char *Letra;
    const char *Competencia;
    const char *TemConta;
    const char *ArqMovim;
    const char *Uso;
    const char *CampoChave;
    const char *FiltroExtra;
    const char *TipoArquivo;
    const char *CampoCritica;
};

struct TEntradaCatalogo {
    int Tipo;
    const char *Nome;
    const char *TipoValor;   // N number, D date, C text, M array
    // Catalogue texts must not contain ";", because the lines are split on it without any escape.
    const char *Descricao;
};

struct TSaidaCatalogo {
    int Tipo;
    const char *Nome;
    const char *Obrigatorio;
    // Only "N" makes SaidasZeradas include the output; with another value the output keeps what
    // the previous calculation left in it.
    const char *Mantem;
    // It stands before the default in the line, so a ";" in it would push Padrao from field 5 to
    // field 6.
    const char *Descricao;
    // "nill" in any case stands for the number 0; another value is given to the parser as text.
    const char *Padrao;
    const char *NomeTipo;
};

// This module's kinds: every one works on the register of inscribed debts.
const TTipoCatalogo catalogo_TiposKolt[] = {
    {1, "Acordos", "S", "KOLT_LDivida", "N", "N", "DA", "N", "S", "KOLT_Movimentos", "F", "D000", "0=0", "D", ""},
    {2, "Atualização", "N", "KOLT_LDivida", "N", "N", "DA", "N", "N", "nill", "F", "D000", "D029 = 0", "D", ""},
    {3, "Atualização de Acordos", "S", "KOLT_LDivida", "N", "N", "DA", "N", "N", "nill", "F", "D000", "D029 = 1", "D", ""},
    {4, "Acordos de Execução Fiscal", "S", "KOLT_LDivida", "N", "N", "DA", "N", "S", "KOLT_Movimentos", "F", "D000", "0=0", "D", ""},
    {5, "Cancelamento de Acordos de Execução Fiscal", "S", "KOLT_LDivida", "N", "N", "DA", "N", "S", "KOLT_Movimentos", "F", "D000", "0=0", "D", ""},
};

// The order of the rows within a kind is the order of its inputs in Lista_Variaveis.
const TEntradaCatalogo catalogo_EntradasKolt[] = {
    {1, "I_RefParcela", "N", "Referencial da Parcela"},
    {1, "I_Valor_Imposto", "N", "Valor do Imposto."},
    {1, "I_Valor_Taxa", "N", "Valor da Taxa."},
    {1, "I_DVencimento", "D", "Data de Vencimento da Parcela."},
    {1, "I_NParcela", "N", "Número de Parcelas."},
    {1, "I_Multa", "N", "Valor da Multa."},
    {1, "I_Juros", "N", "Valor do Juros."},
    {1, "I_Correcao", "N", "Valor da Correção."},
    {1, "I_Desconto", "N", "Valor do Desconto."},
    {1, "I_Hoje", "N", "Data Atual"},
    {1, "I_Dividas", "C", "Lista de Referencial da Dívida."},
    {2, "I_RefParcela", "N", "Referencial da Parcela"},
    {2, "I_NParcela", "N", "Número da Parcela."},
    {2, "I_DVencimento", "D", "Data de Vencimento da Parcela."},
    {2, "I_Valor_Imposto", "N", "Valor do Imposto."},
    {2, "I_Valor_Taxa", "N", "Valor da Taxa."},
    {2, "I_Multa", "N", "Valor da Multa."},
    {2, "I_Juros", "N", "Valor do Juros."},
    {2, "I_Correcao", "N", "Valor da Correção."},
    {2, "I_Hoje", "N", "Data Atual"},
    {2, "I_RefDivida", "N", "Referencial da Dívida"},
    {3, "I_RefParcela", "N", "Referencial da Parcela"},
    {3, "I_NParcela", "N", "Número da Parcela."},
    {3, "I_DVencimento", "D", "Data de Vencimento da Parcela."},
    {3, "I_Valor_Parcela", "N", "Valor da Parcela."},
    {3, "I_Tipo_Carne", "N", "Tipo do Carnê."},
    {3, "I_Hoje", "N", "Data Atual"},
    {3, "I_Dividas", "C", "Lista de Referencial da Dívida."},
    {4, "I_RefParcela", "N", "Referencial da Parcela"},
    {4, "I_Valor_Imposto", "N", "Valor do Imposto."},
    {4, "I_Valor_Taxa", "N", "Valor da Taxa."},
    {4, "I_DVencimento", "D", "Data de Vencimento da Parcela."},
    {4, "I_NParcela", "N", "Número de Parcelas."},
    {4, "I_Multa", "N", "Valor da Multa."},
    {4, "I_Juros", "N", "Valor do Juros."},
    {4, "I_Correcao", "N", "Valor da Correção."},
    {4, "I_Desconto", "N", "Valor do Desconto."},
    {4, "I_Hoje", "N", "Data Atual"},
    {4, "I_Dividas", "C", "Referenciais das Dívidas"},
    {4, "I_TotParc", "N", "Total de Parcelas."},
    {4, "I_Gare", "N", "Valor da Gare."},
    {4, "I_GRU", "N", "Valor da GRU."},
    {4, "I_Honorarios", "N", "Valor do Honorario."},
    {4, "I_ParcHono", "N", "Parcelas de Honorário."},
    {4, "I_DifParcHono", "C", "Diferenciar Parcelas dos Honorários(S/N), parâmetro(HONOFORM)."},
    {5, "I_RefCarne", "N", "Referencial do Carne."},
    {5, "I_RefDivida", "N", "Referencial da Divida."},
};

// All these outputs have Mantem "N" and default "nill", so ZerarParametros sets each one of the
// kind to the integer 0.
const TSaidaCatalogo catalogo_SaidasKolt[] = {
    {1, "P_MULTA", "S", "N", "Valor da Multa", "nill", "Monetário"},
    {1, "P_JUROS", "S", "N", "Valor do Juros", "nill", "Monetário"},
    {1, "P_CORRECAO", "S", "N", "Valor da Correção", "nill", "Monetário"},
    {1, "P_TOTAL", "S", "N", "Valor Total da Dívida", "nill", "Monetário"},
    {1, "P_CORRIGIDO", "S", "N", "Valor Corrigido", "nill", "Monetário"},
    {1, "P_JUROS_CONT", "S", "N", "Valor do Juros de Continuação", "nill", "Monetário"},
    {2, "P_MULTA", "S", "N", "Valor da Multa", "nill", "Monetário"},
    {2, "P_JUROS", "S", "N", "Valor do Juros", "nill", "Monetário"},
    {2, "P_CORRECAO", "S", "N", "Valor da Correção", "nill", "Monetário"},
    {2, "P_GARE", "S", "N", "Valor da Gare", "nill", "Monetário"},
    {2, "P_GRU", "S", "N", "Valor da GRU", "nill", "Monetário"},
    {2, "P_HONORARIOS", "S", "N", "Valor dos Honorários", "nill", "Monetário"},
    {2, "P_CORRIGIDO", "S", "N", "Valor Corrigido", "nill", "Monetário"},
    {2, "P_JUROS_CONT", "S", "N", "Valor do Juros de Continuação", "nill", "Monetário"},
    {2, "P_MULTA_INSC", "N", "N", "Valor do Multa de Inscrição", "nill", "Monetário"},
    {2, "P_JUROS_INSC", "N", "N", "Valor do Juros de Inscrição", "nill", "Monetário"},
    {2, "P_CORRECAO_INSC", "N", "N", "Valor do Correção de Inscrição", "nill", "Monetário"},
    {3, "P_Valor_Parcela", "S", "N", "Valor da Parcela", "nill", "Monetário"},
    {4, "P_MULTA", "S", "N", "Valor da Multa", "nill", "Monetário"},
    {4, "P_JUROS", "S", "N", "Valor do Juros", "nill", "Monetário"},
    {4, "P_CORRECAO", "S", "N", "Valor da Correção", "nill", "Monetário"},
    {4, "P_TOTAL", "S", "N", "Valor Total da Dívida", "nill", "Monetário"},
    {4, "P_GARE", "S", "N", "Valor da Gare", "nill", "Monetário"},
    {4, "P_GRU", "S", "N", "Valor da GRU", "nill", "Monetário"},
    {4, "P_HONORARIOS", "S", "N", "Valor dos Honorários", "nill", "Monetário"},
    {4, "P_CORRIGIDO", "S", "N", "Valor Corrigido", "nill", "Monetário"},
    {4, "P_JUROS_CONT", "S", "N", "Valor do Juros de Continuação", "nill", "Monetário"},
};

// The modules carried by this program's catalogue: its own.
struct TModuloCatalogo {
    // Compared exactly, case included, with the module given to VetorFormulas_Preencher.
    const char *Modulo;
    const TTipoCatalogo *Tipos;
    int QuantidadeTipos;
    const TEntradaCatalogo *Entradas;
    int QuantidadeEntradas;
    const TSaidaCatalogo *Saidas;
    int QuantidadeSaidas;
};

// The counts come from std::size, so a row added to a table is picked up without changing a number
// here.
const TModuloCatalogo catalogo_Modulos[] = {
    {"KOLT", catalogo_TiposKolt, int(std::size(catalogo_TiposKolt)), catalogo_EntradasKolt,
     int(std::size(catalogo_EntradasKolt)), catalogo_SaidasKolt, int(std::size(catalogo_SaidasKolt))},
};

// ---- The lists

struct TListasFormulas {
    QStringList TipoFormula;
    QStringList Regras;
    QStringList Variaveis;
    QStringList Config;
    QStringList Campos;
    QStringList Parametros;
    QStringList DescrParametros;
};

// Non-null exactly while catalogo_Usuarios is above 0; only VetorFormulas_Criar and
// VetorFormulas_Destruir change the pair.
std::unique_ptr<TListasFormulas> catalogo_Listas;
int catalogo_Usuarios = 0;

// The gate to the lists for the accessors and the refill. The reference stays valid until the last
// user leaves, but VetorFormulas_Preencher replaces the contents in place, so a list must not be
// refilled while a loop is running over it.
TListasFormulas &catalogo_Exigir()
{
    if (!catalogo_Listas)
        throw EKoltErro(QStringLiteral("O catálogo de tipos de fórmula não foi criado (VetorFormulas_Criar)"));
    return *catalogo_Listas;
}

// The accented literals of the tables are read as UTF-8, so this source has to be kept in that
// encoding.
QString catalogo_Texto(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Pads to three digits without cutting: 4 gives "004", 12 gives "012" and 1234 stays "1234".
QString catalogo_TipoTexto(int tipo)
{
    return QString::number(tipo).rightJustified(3, QLatin1Char('0'));
}

// Fields count from 0, so field 1 of "KOLT;002;Atualização" is "002".
QString catalogo_Campo(const QString &linha, int indice)
{
    return PegarTexto(linha, indice, QLatin1Char(';'));
}

// The kind field of a line; a line whose kind is no number is a fault of
// the catalogue.
int catalogo_TipoDaLinha(const QString &linha, int indice)
{
    // Without the flag, a damaged field would pass as kind 0. Leading zeros do no harm, as the
    // text is read in base 10: "004" gives 4.
    bool ok = false;
    const int tipo = catalogo_Campo(linha, indice).trimmed().toInt(&ok);
    if (!ok)
        throw EErroConversao(QStringLiteral("Tipo de fórmula inválido no catálogo: %1").arg(linha));
    return tipo;
}

TRegraFormula catalogo_Regra(const QString &modulo, const TTipoCatalogo &t)
{
    // All fourteen fields are assigned below, so no default of TRegraFormula survives in a
    // catalogue row, not even where the table holds an empty text.
    TRegraFormula regra;
    regra.Limpar();
    regra.P00_Modulo = modulo;
    regra.P01_Tipo_Da_Formula = t.Tipo;
    regra.P02_Tabela_Nome = catalogo_Texto(t.Tabela);
    regra.P03_Campo_No_Resulta = catalogo_Texto(t.CampoNoResulta);
    regra.P04_Pode_Gravar = catalogo_Texto(t.PodeGravar);
    regra.P05_Letra = catalogo_Texto(t.Letra);
    regra.P06_Competencia = catalogo_Texto(t.Competencia);
    regra.P07_Tem_Conta = catalogo_Texto(t.TemConta);
    regra.P08_Arq_Movim = catalogo_Texto(t.ArqMovim);
    regra.P09_Uso = catalogo_Texto(t.Uso);
    regra.P10_CampoChave = catalogo_Texto(t.CampoChave);
    regra.P11_FiltroExtra = catalogo_Texto(t.FiltroExtra);
    regra.P12_Tipo_Arquivo = catalogo_Texto(t.TipoArquivo);
    regra.P13_CampoCritica = catalogo_Texto(t.CampoCritica);
    return regra;
}

// Per kind, in the catalogue's order: the kind, its settings, its outputs,
// its rule row, its inputs.
void catalogo_AdicionarModulo(TListasFormulas &listas, const TModuloCatalogo &m)
{
    // Inputs and outputs are found by scanning their whole table for each kind, so their rows need
    // not be grouped by kind. One whose Tipo matches no kind of the module never reaches the
    // lists.
    const QString modulo = catalogo_Texto(m.Modulo);
    for (int i = 0; i < m.QuantidadeTipos; ++i) {
        const TTipoCatalogo &t = m.Tipos[i];
        const QString tipo = catalogo_TipoTexto(t.Tipo);
        listas.TipoFormula.append(modulo + QLatin1Char(';') + tipo + QLatin1Char(';') + catalogo_Texto(t.Nome));
        // Kind 2 gives "002;TEMCARNE;N". Lines of Lista_Config and Lista_Parametros carry no
        // module, which works because the lists hold one module at a time.
        listas.Config.append(tipo + QStringLiteral(";TEMCARNE;") + catalogo_Texto(t.TemCarne));
        for (int s = 0; s < m.QuantidadeSaidas; ++s) {
            const TSaidaCatalogo &saida = m.Saidas[s];
            if (saida.Tipo != t.Tipo)
                continue;
            // The order here fixes the field numbers used by the readers: 1 name, 3 keeps, 5
            // default. An example is "002;P_MULTA_INSC;N;N;Valor do Multa de
            // Inscrição;nill;Monetário".
            listas.Parametros.append(QStringList{tipo, catalogo_Texto(saida.Nome), catalogo_Texto(saida.Obrigatorio),
                                                 catalogo_Texto(saida.Mantem), catalogo_Texto(saida.Descricao),
                                                 catalogo_Texto(saida.Padrao), catalogo_Texto(saida.NomeTipo)}
                                         .join(QLatin1Char(';')));
        }
        listas.Regras.append(catalogo_Regra(modulo, t).Linha());
        for (int e = 0; e < m.QuantidadeEntradas; ++e) {
            const TEntradaCatalogo &entrada = m.Entradas[e];
            if (entrada.Tipo != t.Tipo)
                continue;
            // The fifth field is the fixed text "null", since inputs have no default in the
            // tables: "KOLT;002;I_RefDivida;N;null;Referencial da Dívida".
            listas.Variaveis.append(QStringList{modulo, tipo, catalogo_Texto(entrada.Nome), catalogo_Texto(entrada.TipoValor),
                                                QStringLiteral("null"), catalogo_Texto(entrada.Descricao)}
                                        .join(QLatin1Char(';')));
        }
    }
}

} // namespace

QString TRegraFormula::Linha() const
{
    // The order of this list is the numbering that Regras relies on: a field moved here changes
    // what its selectors return.
    const QStringList campos{P00_Modulo, catalogo_TipoTexto(P01_Tipo_Da_Formula), P02_Tabela_Nome,
                             P03_Campo_No_Resulta, P04_Pode_Gravar, P05_Letra, P06_Competencia,
                             P07_Tem_Conta, P08_Arq_Movim, P09_Uso, P10_CampoChave, P11_FiltroExtra,
                             P12_Tipo_Arquivo, P13_CampoCritica};
    QString linha;
    // The separator follows the last field too, so a row with an empty field 13 ends in ";;": kind
    // 2 gives "KOLT;002;KOLT_LDivida;N;N;DA;N;N;nill;F;D000;D029 = 0;D;;".
    for (const QString &campo : campos)
        linha += campo + QLatin1Char(';');
    return linha;
}

void VetorFormulas_Criar()
{
    // Only the first user creates the lists, and they start empty; later users find whatever was
    // last loaded.
    if (catalogo_Usuarios == 0)
        catalogo_Listas = std::make_unique<TListasFormulas>();
    ++catalogo_Usuarios;
}

void VetorFormulas_Preencher(const QString &modulo, int suplementar)
{
    Q_UNUSED(suplementar);
    TListasFormulas &listas = catalogo_Exigir();
    // Old rows are dropped before the new ones are appended, so a repeated call does not double
    // them.
    listas = TListasFormulas();
    // The number before each label is the index of the field it describes in a line of
    // Lista_Parametros: 2 obligatory, 3 keeps, 5 default, 6 type name.
    listas.DescrParametros = QStringList{
        QStringLiteral("002;Obrigatório ------> "),
        QStringLiteral("003;Mantem o Valor ---> "),
        QStringLiteral("005;Valor Padrão -----> "),
        QStringLiteral("006;Tipo -------------> "),
    };
    for (const TModuloCatalogo &m : catalogo_Modulos) {
        // A module not in the catalogue raises no error: the labels are there, the other lists
        // stay empty, and lookups then find nothing.
        if (modulo == QLatin1String(m.Modulo))
            catalogo_AdicionarModulo(listas, m);
    }
}

void VetorFormulas_Destruir()
{
    // A call without a matching VetorFormulas_Criar is ignored, so the count cannot go below 0 and
    // upset later pairs.
    if (catalogo_Usuarios == 0)
        return;
    --catalogo_Usuarios;
    // References obtained from the Lista_ functions end here, when the last user leaves.
    if (catalogo_Usuarios == 0)
        catalogo_Listas.reset();
}

int VetorFormulas_Usuarios()
{
    return catalogo_Usuarios;
}

const QStringList &Lista_TipoFormula() { return catalogo_Exigir().TipoFormula; }
const QStringList &Lista_Regras() { return catalogo_Exigir().Regras; }
const QStringList &Lista_Variaveis() { return catalogo_Exigir().Variaveis; }
const QStringList &Lista_Config() { return catalogo_Exigir().Config; }
const QStringList &Lista_Campos() { return catalogo_Exigir().Campos; }
const QStringList &Lista_Parametros() { return catalogo_Exigir().Parametros; }
const QStringList &Descr_Parametros() { return catalogo_Exigir().DescrParametros; }

QString Regras(const QString &modulo, const QString &tabela, int tipo, int seletor)
{
    for (const QString &linha : Lista_Regras()) {
        if (catalogo_Campo(linha, 0) != modulo)
            continue;
        // The module is checked first, so a bad kind number throws only in a row of the module
        // asked for.
        if (catalogo_TipoDaLinha(linha, 1) != tipo)
            continue;
        if (catalogo_Campo(linha, 2).compare(tabela, Qt::CaseInsensitive) != 0)
            continue;
        // Selectors start at field 3, as the three fields before it are the search key: srLetra
        // (2) reads field 5, "DA" for these kinds, and srCampoCritica (10) reads field 13.
        // Selector 11 or -1 falls back to field 0, the module name.
        const int campo = (seletor >= 0 && seletor <= 10) ? seletor + 3 : 0;
        return catalogo_Campo(linha, campo);
    }
    // An empty answer does not prove that the row is absent: srCampoCritica is empty for all the
    // kinds in this catalogue.
    return QString();
}

QString ParametroFormula(int tipo, const QString &nome)
{
    // The first matching line wins: kind 1 with "temcarne" gives "S", kind 2 gives "N".
    for (const QString &linha : Lista_Config()) {
        if (catalogo_TipoDaLinha(linha, 0) == tipo
            && catalogo_Campo(linha, 1).compare(nome, Qt::CaseInsensitive) == 0)
            return catalogo_Campo(linha, 2);
    }
    return QString();
}

bool TemParametros(int tipo)
{
    for (const QString &linha : Lista_Parametros()) {
        if (catalogo_TipoDaLinha(linha, 0) == tipo)
            return true;
    }
    return false;
}

void Parametros(int tipo, TMathParser &parser)
{
    // Takes in the outputs that keep their value as well, so calling it again between records
    // would lose them; ZerarParametros is the one for that.
    for (const QString &linha : Lista_Parametros()) {
        if (catalogo_TipoDaLinha(linha, 0) == tipo)
            parser.SetVar(catalogo_Campo(linha, 1), TValor::Inteiro(0));
    }
}

void ZerarParametros(int tipo, TMathParser &parser)
{
    ZerarParametros(SaidasZeradas(tipo), parser);
}

QList<TSaidaZerada> SaidasZeradas(int tipo)
{
    QList<TSaidaZerada> saidas;
    for (const QString &linha : Lista_Parametros()) {
        // Outputs that keep their value are left out of the list, so the reset does not touch them
        // in the parser.
        if (catalogo_TipoDaLinha(linha, 0) != tipo || catalogo_Campo(linha, 3) != QLatin1String("N"))
            continue;
        // A default other than "nill" stays text even when it looks like a number: "5" would
        // become the text "5", not the integer 5.
        const QString padrao = catalogo_Campo(linha, 5);
        if (padrao.compare(QLatin1String("nill"), Qt::CaseInsensitive) == 0)
            saidas.append({catalogo_Campo(linha, 1), TValor::Inteiro(0)});
        else
            saidas.append({catalogo_Campo(linha, 1), TValor::Texto(padrao)});
    }
    return saidas;
}

void ZerarParametros(const QList<TSaidaZerada> &saidas, TMathParser &parser)
{
    // Works only from the list it is given and does not read the catalogue, so it costs no line
    // splitting and the list stays usable after the shared lists are refilled or released.
    for (const TSaidaZerada &saida : saidas)
        parser.SetVar(saida.Nome, saida.Padrao);
}

void VariaveisInternas(const QString &modulo, int tipo, TMathParser &parser)
{
    // The declared type in field 3 is not looked at: a date such as I_DVencimento or a text such
    // as I_Dividas also starts as the integer 0, which makes the name known before a real value is
    // set.
    for (const QString &linha : Lista_Variaveis()) {
        if (catalogo_Campo(linha, 0) == modulo && catalogo_TipoDaLinha(linha, 1) == tipo)
            parser.SetVar(catalogo_Campo(linha, 2), TValor::Inteiro(0));
    }
}
