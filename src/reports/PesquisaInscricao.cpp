/*
 * Searches the vehicles of traffic fines or the burials of a cemetery, and tells which column
 * identifies the row picked. The constructor turns the module code into a page, and that page
 * decides the filter fields, the SQL, the grid columns and the returned column. Control normally
 * runs from MontaFiltro, which declares the fields, to Abrir, which takes the resulting condition
 * and loads the list, and then to ValorAtual with the column from CampoRetorno. Other modules stay
 * on the general page: there MontaFiltro and Abrir do nothing, and the dictionary entry read at
 * construction supplies the column.
 */
#include "PesquisaInscricao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "ServicosDicionario.h"

namespace {

// The vehicles of the traffic fines: one row per plate and description set.
const QString pesqinsc_SQLWEXL = QStringLiteral(
    "select distinct a.PLACA_VEICULO, a.RENAVAM, f.DESCRICAO as MARCA, g.DESCRICAO as MODELO,\n"
    "  i.DESCRICAO as ESPECIE, j.DESCRICAO as TIPOVEICULO, k.DESCRICAO as CATEGORIA, h.DESCRICAO as COR\n"
    "from WEXL_MULTAS a\n"
    "  left join ROJ_MUNICIPIO d on (d.ID_MUNICIPIO = a.ID_MUNICIPIO)\n"
    "  left join ROJ_ESTADO e on (e.ID_ESTADO = d.ID_ESTADO)\n"
    "  left join WEXL_MARCAS f on (f.ID_MARCA = a.ID_MARCA)\n"
    "  left join WEXL_MODELOS g on (g.ID_MODELO = a.ID_MODELO)\n"
    "  left join WEXL_CORES h on (h.ID_COR = a.ID_COR)\n"
    "  left join WEXL_ESPECIES i on (i.ID_ESPECIE = a.ID_ESPECIE)\n"
    "  left join WEXL_TIPOS_VEICULOS j on (j.ID_TIPO_VEICULO = a.ID_TIPO_VEICULO)\n"
    "  left join WEXL_CATEGORIAS k on (k.ID_CATEGORIA = a.ID_CATEGORIA)\n"
    "where %Filtro\n"
    "order by a.PLACA_VEICULO");

// The burials with the deceased, the unit and the kind of burial.
const QString pesqinsc_SQLDAV = QStringLiteral(
    "select a.ID_SEPULTAMENTO, b.NOME as NOMEFALECIDO, d.NOME as NOMEUNIDADE, f.DS_TP_SEPULTAMENTO,\n"
    "  a.SOLICITANTE\n"
    "from DAV_SEPULTAMENTOS a\n"
    "  left join DAV_FALECIDOS b on (b.ID_FALECIDO = a.ID_FALECIDO)\n"
    "  left join DAV_UNIDADES d on (d.ID_UNIDADE = a.ID_UNIDADE)\n"
    "  left join DAV_TP_SEPULTAMENTOS f on (f.ID_TP_SEPULTAMENTO = a.ID_TP_SEPULTAMENTO)\n"
    "  left join ROJ_PESSOA g on (g.ID_PESSOA = a.ID_CONCESSIONARIO)\n"
    "where %Filtro\n"
    "order by b.NOME, a.ID_SEPULTAMENTO");

// One filter field; a value list names the table whose rows it offers
// (fixed names of the program).
struct TCampoPesquisa
{
    // The column with its table alias, as it must appear in the where clause; the alias has to
    // exist in the matching select above.
    QString Campo;
    QString Titulo;
    QChar Tipo;
    int Tamanho;
    // Empty for a field without a value list. When it is set, the three names below must be set
    // too, since the list's query is built from them.
    QString Lista;
    QString Tabela;
    // The column whose value goes into the condition, while ValorExibido is the one the clerk
    // reads and the list is sorted by.
    QString ValorReal;
    QString ValorExibido;
};

// The conditions test the id columns of WEXL_MULTAS rather than the joined descriptions: choosing
// a make by its DESCRICAO filters on a.ID_MARCA.
const QList<TCampoPesquisa> pesqinsc_CamposWEXL{
    {QStringLiteral("a.PLACA_VEICULO"), QStringLiteral("Placa Veículo"), u'C', 7, {}, {}, {}, {}},
    {QStringLiteral("a.RENAVAM"), QStringLiteral("Renavam"), u'N', 10, {}, {}, {}, {}},
    {QStringLiteral("a.ID_MARCA"), QStringLiteral("Marca"), u'C', 30, QStringLiteral("Marca"),
     QStringLiteral("WEXL_MARCAS"), QStringLiteral("ID_MARCA"), QStringLiteral("DESCRICAO")},
    {QStringLiteral("a.ID_MODELO"), QStringLiteral("Modelo"), u'C', 30, QStringLiteral("TabModelo"),
     QStringLiteral("WEXL_MODELOS"), QStringLiteral("ID_MODELO"), QStringLiteral("DESCRICAO")},
    {QStringLiteral("a.ID_ESPECIE"), QStringLiteral("Espécie"), u'C', 30, QStringLiteral("TabEspecie"),
     QStringLiteral("WEXL_ESPECIES"), QStringLiteral("ID_ESPECIE"), QStringLiteral("DESCRICAO")},
    {QStringLiteral("a.ID_TIPO_VEICULO"), QStringLiteral("Tipo Veículo"), u'C', 30,
     QStringLiteral("TabTipoVeiculo"), QStringLiteral("WEXL_TIPOS_VEICULOS"), QStringLiteral("ID_TIPO_VEICULO"),
     QStringLiteral("DESCRICAO")},
};

const QList<TCampoPesquisa> pesqinsc_CamposDAV{
    {QStringLiteral("a.ID_SEPULTAMENTO"), QStringLiteral("Sepultamento"), u'N', 10, {}, {}, {}, {}},
    {QStringLiteral("a.ID_FALECIDO"), QStringLiteral("Nome Falecido"), u'C', 60, QStringLiteral("TabFalecido"),
     QStringLiteral("DAV_FALECIDOS"), QStringLiteral("ID_FALECIDO"), QStringLiteral("NOME")},
    {QStringLiteral("a.ID_UNIDADE"), QStringLiteral("Unidade"), u'C', 60, QStringLiteral("TabUnidade"),
     QStringLiteral("DAV_UNIDADES"), QStringLiteral("ID_UNIDADE"), QStringLiteral("NOME")},
    {QStringLiteral("a.ID_TP_SEPULTAMENTO"), QStringLiteral("Sepultamento"), u'C', 60,
     QStringLiteral("TabSepultamentos"), QStringLiteral("DAV_TP_SEPULTAMENTOS"), QStringLiteral("ID_TP_SEPULTAMENTO"),
     QStringLiteral("DS_TP_SEPULTAMENTO")},
    {QStringLiteral("a.SOLICITANTE"), QStringLiteral("Solicitante"), u'C', 60, {}, {}, {}, {}},
};

// Adds one field to the filter composer, loading its value list from the database beforehand, so
// each field with a list costs one query every time the filter is built.
void pesqinsc_Declarar(TConstrutorDeFiltro &construtor, const TCampoPesquisa &campo)
{
    // The literal text "nil" is what AddCampos receives for a field with no list.
    QString lista = QStringLiteral("nil");
    if (!campo.Lista.isEmpty()) {
        lista = campo.Lista;
        TConsulta valores(AliasPadrao);
        // Table and column names cannot be bound as parameters, so they are placed in the text;
        // they come only from the constant lists above. For the make this gives "select ID_MARCA,
        // DESCRICAO from WEXL_MARCAS order by DESCRICAO".
        valores.Preparar(QStringLiteral("select %1, %2 from %3 order by %2")
                             .arg(campo.ValorReal, campo.ValorExibido, campo.Tabela));
        valores.Executar();
        // The columns are passed in swapped order: position 1, the text shown, goes first, and
        // position 0, the real value, goes last as a string.
        while (valores.Proximo())
            construtor.AddTabela(lista, valores.Valor(1).toString().trimmed(), u'C', valores.Valor(0).toString());
    }
    construtor.AddCampos(campo.Campo, campo.Titulo, campo.Tipo, campo.Tamanho, 0, lista, QStringLiteral("ecNormal"));
}

// The list of vehicles or burials with the columns the grid shows.
std::unique_ptr<TConjuntoDados> pesqinsc_NovaLista(bool veiculos)
{
    // The field names below equal the column names and aliases of the two selects, such as
    // NOMEFALECIDO for b.NOME, so a renamed alias has to be changed in both places.
    auto dados = std::make_unique<TConjuntoDados>(veiculos ? QStringLiteral("qryPesquisaWEXL")
                                                           : QStringLiteral("qryPesquisaDAV"));
    const auto texto = QMetaType::QString;
    if (veiculos) {
        dados->AdicionarCampo(NovoCampo(QStringLiteral("PLACA_VEICULO"), texto, QStringLiteral("Placa do Veículo"), true, 7));
        dados->AdicionarCampo(NovoCampo(QStringLiteral("MODELO"), texto, QStringLiteral("Modelo"), true, 30));
        dados->AdicionarCampo(NovoCampo(QStringLiteral("MARCA"), texto, QStringLiteral("Marca"), true, 30));
        dados->AdicionarCampo(NovoCampo(QStringLiteral("ESPECIE"), texto, QStringLiteral("Espécie"), true, 30));
        dados->AdicionarCampo(NovoCampo(QStringLiteral("TIPOVEICULO"), texto, QStringLiteral("Tipo do Veículo"), true, 30));
        dados->AdicionarCampo(NovoCampo(QStringLiteral("CATEGORIA"), texto, QStringLiteral("Categoria"), true, 30));
        dados->AdicionarCampo(NovoCampo(QStringLiteral("RENAVAM"), texto, QStringLiteral("Renavam"), false));
        dados->AdicionarCampo(NovoCampo(QStringLiteral("COR"), texto, QStringLiteral("Cor"), false, 30));
    } else {
        dados->AdicionarCampo(NovoCampo(QStringLiteral("ID_SEPULTAMENTO"), QMetaType::Int, QStringLiteral("Sepultamento")));
        dados->AdicionarCampo(NovoCampo(QStringLiteral("NOMEFALECIDO"), texto, QStringLiteral("Nome do Falecido"), true, 60));
        dados->AdicionarCampo(NovoCampo(QStringLiteral("NOMEUNIDADE"), texto, QStringLiteral("Unidade"), true, 60));
        dados->AdicionarCampo(NovoCampo(QStringLiteral("DS_TP_SEPULTAMENTO"), texto, QStringLiteral("Tipo do Sepultamento"),
                                        true, 40));
        dados->AdicionarCampo(NovoCampo(QStringLiteral("SOLICITANTE"), texto, QStringLiteral("Nome do Solicitante"), true,
                                        255));
    }
    return dados;
}

} // namespace

// The dictionary entry is read for every module, including the two with their own lists. A code
// that is neither WEXL nor DAV keeps the default pgGeral; the comparison is case-sensitive.
TPesquisaInscricao::TPesquisaInscricao(const QString &modulo)
    : FModulo(modulo)
    , FTabelas(DicCamposLink(modulo))
{
    if (modulo == QLatin1String("WEXL"))
        FPagina = pgWEXL;
    else if (modulo == QLatin1String("DAV"))
        FPagina = pgDAV;
}

TPesquisaInscricao::~TPesquisaInscricao() = default;

// Only the fines module is checked. MontaFiltro and Abrir both call this before their first query,
// so a missing table gives the clerk this message instead of a database error.
void TPesquisaInscricao::ConferirModulo() const
{
    if (FPagina == pgWEXL && !ExisteTabela(AliasPadrao, QStringLiteral("WEXL_MULTAS")))
        throw ERecusa(QStringLiteral("Aviso"),
                      QStringLiteral("O módulo de multas de trânsito (WEXL) não está instalado nesta base: "
                                     "não há veículos a pesquisar."));
}

void TPesquisaInscricao::MontaFiltro(TConstrutorDeFiltro &construtor) const
{
    if (FPagina == pgGeral)
        return;
    ConferirModulo();
    for (const TCampoPesquisa &campo : FPagina == pgWEXL ? pesqinsc_CamposWEXL : pesqinsc_CamposDAV)
        pesqinsc_Declarar(construtor, campo);
}

void TPesquisaInscricao::Abrir(const QString &filtro)
{
    if (FPagina == pgGeral)
        return;
    ConferirModulo();
    // Created at the first search and reused afterwards, so the pointer from Dados() stays the
    // same between searches. It is null until then, and stays null on the general page.
    if (!FDados)
        FDados = pesqinsc_NovaLista(FPagina == pgWEXL);
    // The dataset may still be open from the previous search; it is closed before its statement is
    // replaced and opened again only at the end.
    FDados->Fechar();
    TMacrosSQL macros;
    // The condition becomes part of the statement text in place of %Filtro, so it must be a
    // finished SQL condition using the aliases of the select.
    macros.Definir(QStringLiteral("Filtro"), filtro.trimmed());
    macros.Aplicar(*FDados, FPagina == pgWEXL ? pesqinsc_SQLWEXL : pesqinsc_SQLDAV);
    FDados->Abrir();
}

QString TPesquisaInscricao::CampoRetorno() const
{
    switch (FPagina) {
    case pgWEXL:
        return QStringLiteral("PLACA_VEICULO");
    case pgDAV:
        return QStringLiteral("ID_SEPULTAMENTO");
    // The general page leaves the switch and takes the identifying column from the dictionary.
    case pgGeral:
        break;
    }
    return FTabelas.Campo_Ident;
}

// Gives an empty string for a null, closed or empty list, for no current row and for no column
// name. The null test stands first because the others dereference the pointer.
QString TPesquisaInscricao::ValorAtual(const TConjuntoDados *dados, const QString &campo)
{
    if (!dados || !dados->Ativo() || dados->Vazio() || dados->Linha() < 0 || campo.isEmpty())
        return QString();
    return dados->Valor(campo).toString().trimmed();
}
