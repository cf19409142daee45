/*
 * Builds a person's registration sheet and shows it in the print preview. The constructor sets the
 * order: declare the fields, open the data sets, then lay out the bands. The detail queries have
 * the person's data set as master, so the sheet's blocks change with the person being printed.
 * Bands and fields refer to data sets by object name, and conditions kept by band name decide
 * during the run which blocks appear. FContribuinte picks between the full taxpayer sheet and a
 * shorter one.
 */
#include "FichaCadastralPessoa.h"

#include "ArquivoIni.h"
#include "BancoSQL.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "RelatorioLayout.h"

#include <functional>
#include <utility>

namespace {

// The names the layout gives its data sets.
const QString fichapes_Pessoa = QStringLiteral("qryPessoa");
const QString fichapes_Fisica = QStringLiteral("qryPessoaFisica");
const QString fichapes_Juridica = QStringLiteral("qryPessoaJuridica");
const QString fichapes_Principal = QStringLiteral("qryEnderecoPrincipal");
const QString fichapes_Entrega = QStringLiteral("qryEnderecoEntrega");
const QString fichapes_Naturalidade = QStringLiteral("qryNaturalidade");

// The detail statements; each placeholder takes the person's column of
// the same name.
const QString fichapes_SQLFisica = QStringLiteral(
    "select\n"
    "  cast(coalesce(f.rg_numero, '') || coalesce(' / ' || f.rg_orgao_expeditor, '') as varchar(30)) as rg,\n"
    "  f.rg_expedicao, ec.ds_tp_estado_civil, sx.ds_tp_sexo, f.dt_nascimento as nascimento,\n"
    "  f.pai, f.mae, f.pis_pasep_nit\n"
    "from roj_pessoa_fisica f\n"
    "  left join roj_tp_estado_civil ec on (ec.id_tp_estado_civil = f.id_tp_estado_civil)\n"
    "  left join roj_tp_sexo sx on (sx.id_tp_sexo = f.id_tp_sexo)\n"
    "where f.id_pessoa_fisica = :id_pessoa_fisica");

// A person whose id_pessoa_juridica is null gets no row, since in SQL nothing equals null.
const QString fichapes_SQLJuridica = QStringLiteral(
    "select j.fantasia, j.ie, j.im from roj_pessoa_juridica j where j.id_pessoa_juridica = :id_pessoa_juridica");

// %1: the columns before the address's own; %2: the address's role.
const QString fichapes_SQLEndereco = QStringLiteral(
    "select %1\n"
    "  cast(coalesce(tl.ds_tp_logradouro || ' ', '') || coalesce(e.ds_logradouro, '') as varchar(100)) as logradouro,\n"
    "  cast(coalesce(m.ds_municipio, '') || coalesce(' - ' || trim(es.uf), '') as varchar(100)) as municipio,\n"
    "  e.nr_endereco, e.bairro, e.complemento, e.cep\n"
    "from roj_endereco e\n"
    "  left join roj_tp_logradouro tl on (tl.id_tp_logradouro = e.id_tp_logradouro)\n"
    "  left join roj_municipio m on (m.id_municipio = e.id_municipio)\n"
    "  left join roj_estado es on (es.id_estado = m.id_estado)\n"
    "where e.id_pessoa = :id_pessoa and e.%2 = 1\n"
    "order by e.id_endereco");

// The state is joined just when there is one: "Santos" with "SP" gives "Santos - SP", without a
// state it gives "Santos". A null municipality name makes the whole text null.
const QString fichapes_SQLNaturalidade = QStringLiteral(
    "select cast(m.ds_municipio || coalesce(' - ' || trim(es.uf), '') as varchar(100)) as municipio\n"
    "from roj_municipio m\n"
    "  left join roj_estado es on (es.id_estado = m.id_estado)\n"
    "where m.id_municipio = :naturalidade");

// Sizes in millimetres.
constexpr double fichapes_Linha = 4.5;      // a row of caption and value
constexpr double fichapes_Topo = 1.5;       // above the first row of a band
constexpr double fichapes_Base = 1;         // under the last row
constexpr double fichapes_Recuo = 2;        // from the frame to the captions
// Unlike its neighbours, this is a text size: it goes to a component's Tamanho, not to a box.
constexpr double fichapes_Pontos = 8;
constexpr double fichapes_Pena = 0.3;
// Values start this far from the left edge of their column; the address blocks use a narrower
// width of their own.
constexpr double fichapes_Rotulo = 31;     // the captions of the person and its kind

// The band height that fits rows placed by fichapes_Linhas, from the same three constants, so both
// must change together. Six rows give 1.5 + 27 + 1 = 29.5, five give 25 and three give 16.
double fichapes_AlturaLinhas(int linhas)
{
    return fichapes_Topo + linhas * fichapes_Linha + fichapes_Base;
}

TComponenteLayout fichapes_Texto(TTipoComponente tipo, const QString &texto, const QRectF &caixa, bool negrito,
                                 double pontos = fichapes_Pontos)
{
    TComponenteLayout c;
    c.Tipo = tipo;
    c.Nome = texto;
    c.Texto = texto;
    c.Caixa = caixa;
    c.Negrito = negrito;
    c.Tamanho = pontos;
    return c;
}

// Starts from an empty text component and replaces its name, giving for example "qryPessoa.FONE1".
// dados has to be the object name under which Montar registers the data set, or the field has no
// source.
TComponenteLayout fichapes_Campo(const QString &dados, const QString &campo, const QRectF &caixa, bool negrito = false,
                                 double pontos = fichapes_Pontos)
{
    TComponenteLayout c = fichapes_Texto(TTipoComponente::Campo, QString(), caixa, negrito, pontos);
    c.Nome = dados + u'.' + campo;
    c.Dados = dados;
    c.Campo = campo;
    return c;
}

// A rule from (x1, y1) to (x2, y2): flat boxes are horizontal rules,
// boxes without width vertical ones.
TComponenteLayout fichapes_Regua(double x1, double y1, double x2, double y2)
{
    TComponenteLayout c;
    c.Tipo = TTipoComponente::Forma;
    c.Nome = QStringLiteral("Moldura");
    c.Forma = TPaginaRelatorio::TForma::Linha;
    c.Caixa = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    c.Espessura = fichapes_Pena;
    return c;
}

struct fichapes_Item
{
    QString Rotulo;
    QString Campo;
};

// Captions and values of a band laid in rows and columns: the captions in
// one width, each value right after its caption up to the end of its column.
class fichapes_Linhas
{
public:
    // Keeps a reference to the band, so the helper must not outlive it; the callers use it as a
    // local beside the band.
    fichapes_Linhas(TBandaLayout &banda, double largura, double larguraRotulo)
        : FBanda(banda), FLargura(largura), FRotulo(larguraRotulo)
    {
    }

    // The caption and value at column `coluna` of `colunas` in row
    // `linha`; the value runs over `largas` columns.
    void Par(int linha, int coluna, int colunas, const QString &rotulo, const QString &dados, const QString &campo,
             int largas = 1)
    {
        // With a width of 190 and two columns, a column is (190 - 4) / 2 = 93 wide. Column 1 then
        // starts at 2 + 93 = 95, and with captions of 31 its value starts at 126.
        const double larguraColuna = (FLargura - 2 * fichapes_Recuo) / colunas;
        const double x = fichapes_Recuo + coluna * larguraColuna;
        const double y = fichapes_Topo + linha * fichapes_Linha;
        FBanda.Componentes.append(
            fichapes_Texto(TTipoComponente::Rotulo, rotulo, QRectF(x, y, FRotulo, fichapes_Linha), true));
        // The last millimetre is left free so that a long value does not touch the next caption.
        // In the same example the value is 93 - 31 - 1 = 61 wide, or 2 * 93 - 31 - 1 = 154 when it
        // runs over two columns.
        FBanda.Componentes.append(fichapes_Campo(
            dados, campo, QRectF(x + FRotulo, y, largas * larguraColuna - FRotulo - 1, fichapes_Linha)));
    }

private:
    TBandaLayout &FBanda;
    double FLargura;
    double FRotulo;
};

// The frame's sides down the whole band, with its top or bottom rule.
void fichapes_Moldura(TBandaLayout &banda, double largura, bool topo, bool base)
{
    // The rules take the band's height as it is now, so the height must be set before this call; a
    // later change would leave the sides too short or too long.
    const double altura = banda.Banda.Altura;
    banda.Componentes.append(fichapes_Regua(0, 0, 0, altura));
    banda.Componentes.append(fichapes_Regua(largura, 0, largura, altura));
    // A frame can span two bands: the person band draws the top, the band of its kind under it
    // draws the bottom, and the sides of both meet.
    if (topo)
        banda.Componentes.append(fichapes_Regua(0, 0, largura, 0));
    if (base)
        banda.Componentes.append(fichapes_Regua(0, altura, largura, altura));
}

TCampo fichapes_CampoTexto(const char *nome)
{
    return NovoCampo(QString::fromLatin1(nome), QMetaType::QString, QString());
}

TCampo fichapes_CampoNumero(const char *nome)
{
    return NovoCampo(QString::fromLatin1(nome), QMetaType::Int, QString());
}

TCampo fichapes_CampoData(const char *nome)
{
    return NovoCampo(QString::fromLatin1(nome), QMetaType::QDate, QString());
}

// A text field that the statement does not have to select: its value comes from calculo, which
// reads other fields of the data set it is given.
TCampo fichapes_Calculado(const char *nome, std::function<QVariant(const TConjuntoDados &)> calculo)
{
    TCampo campo = fichapes_CampoTexto(nome);
    campo.Calculo = std::move(calculo);
    return campo;
}

// The layout's run, with the bands that print by the person's kind and
// addresses.
class fichapes_Relatorio : public TRelatorioLayout
{
public:
    fichapes_Relatorio(const TLayoutDocumento &layout, QHash<QString, std::function<bool()>> condicoes)
        : TRelatorioLayout(layout), FCondicoes(std::move(condicoes))
    {
    }

protected:
    // Takes the bands the base class makes and sets a condition on those whose name is in
    // FCondicoes. The keys must match the names given to AdicionarBanda letter for letter: a key
    // without a band is passed over silently, and that band would keep the condition it came with.
    QList<TBanda> Bandas() override
    {
        QList<TBanda> bandas = TRelatorioLayout::Bandas();
        for (TBanda &banda : bandas) {
            const auto condicao = FCondicoes.constFind(banda.Nome);
            if (condicao != FCondicoes.constEnd())
                banda.Condicao = *condicao;
        }
        return bandas;
    }

private:
    QHash<QString, std::function<bool()>> FCondicoes;
};

} // namespace

TrelFichaCadastralPessoa::TrelFichaCadastralPessoa(const QString &titulo, const QString &sentencaPessoa,
                                                   const QHash<QString, QVariant> &valores, bool contribuinte)
    : FContribuinte(contribuinte),
      FPessoa(fichapes_Pessoa),
      FFisica(fichapes_Fisica),
      FJuridica(fichapes_Juridica),
      FEnderecoPrincipal(fichapes_Principal),
      FEnderecoEntrega(fichapes_Entrega),
      FNaturalidade(fichapes_Naturalidade)
{
    FBase.ReportTitle = titulo;
    // The three steps build on each other: the opening needs the declared fields, and the layout
    // registers the data sets. FContribuinte is already set by the initialiser list, which matters
    // because the later steps branch on it.
    DefinirCamposPessoa();
    AbrirConsultas(sentencaPessoa, valores);
    Montar();
}

TrelFichaCadastralPessoa::~TrelFichaCadastralPessoa() = default;

bool TrelFichaCadastralPessoa::Imprimir(const QString &titulo, const QString &sentencaPessoa,
                                        const QHash<QString, QVariant> &valores, bool contribuinte)
{
    // The sheet lives inside the try, so a failure in its queries, in the layout or in the preview
    // ends as false, without the cause. True means that the preview call came back, not that
    // something was printed.
    try {
        TrelFichaCadastralPessoa ficha(titulo, sentencaPessoa, valores, contribuinte);
        const TPaginasPreparadas paginas = ficha.Relatorio().PrepararPaginas();
        JanelasImpressao()->Visualizar(paginas);
        return true;
    } catch (...) {
        return false;
    }
}

// The columns the sheet reads from the caller's statement (one missing
// fails the opening), and two of its own: the heading and the active flag
// in words.
void TrelFichaCadastralPessoa::DefinirCamposPessoa()
{
    for (const char *nome : {"ID_PESSOA", "ID_TP_ENTIDADE", "ID_PESSOA_FISICA", "ID_PESSOA_JURIDICA", "ATIVO",
                             "NATURALIDADE"})
        FPessoa.AdicionarCampo(fichapes_CampoNumero(nome));
    for (const char *nome : {"NOME_RAZAO", "DOCUMENTO", "ENTIDADE", "CELULAR", "EMAIL", "FONE1", "FONE2", "FAX", "SITE",
                             "CREDOR", "PRESTADOR", "PROFISSAO", "APELIDO", "NOME_CONJUGE", "CD_ESPECIAL"})
        FPessoa.AdicionarCampo(fichapes_CampoTexto(nome));
    FPessoa.AdicionarCampo(fichapes_Calculado("TITULO_FICHA", [](const TConjuntoDados &dados) {
        return QVariant(QStringLiteral("Dados Pessoais de ") + dados.Valor(QStringLiteral("NOME_RAZAO")).toString());
    }));
    // A null ATIVO converts to 0 and prints as "Não"; a number other than 0 prints as "Sim".
    FPessoa.AdicionarCampo(fichapes_Calculado("ATIVO_FICHA", [](const TConjuntoDados &dados) {
        return QVariant(dados.Valor(QStringLiteral("ATIVO")).toInt() == 0 ? QStringLiteral("Não")
                                                                             : QStringLiteral("Sim"));
    }));

    for (const char *nome : {"RG", "DS_TP_ESTADO_CIVIL", "DS_TP_SEXO", "PAI", "MAE", "PIS_PASEP_NIT"})
        FFisica.AdicionarCampo(fichapes_CampoTexto(nome));
    FFisica.AdicionarCampo(fichapes_CampoData("RG_EXPEDICAO"));
    FFisica.AdicionarCampo(fichapes_CampoData("NASCIMENTO"));

    for (const char *nome : {"FANTASIA", "IE", "IM"})
        FJuridica.AdicionarCampo(fichapes_CampoTexto(nome));

    // These two exist for the principal address alone, because just its statement selects them;
    // declared for the delivery address too, they would make its opening fail.
    FEnderecoPrincipal.AdicionarCampo(fichapes_CampoNumero("ID_PESSOA"));
    FEnderecoPrincipal.AdicionarCampo(fichapes_CampoNumero("ENTREGA"));
    for (TConjuntoDados *endereco : {&FEnderecoPrincipal, &FEnderecoEntrega}) {
        for (const char *nome : {"LOGRADOURO", "MUNICIPIO", "NR_ENDERECO", "BAIRRO", "COMPLEMENTO", "CEP"})
            endereco->AdicionarCampo(fichapes_CampoTexto(nome));
    }
    // Decided for each address row, while PrincipalEhEntrega looks at the rows together to drop
    // the delivery block.
    FEnderecoPrincipal.AdicionarCampo(fichapes_Calculado("TITULO_ENDERECO", [](const TConjuntoDados &dados) {
        return QVariant(dados.Valor(QStringLiteral("ENTREGA")).toInt() == 1
                            ? QStringLiteral("Endereço Principal (Mesmo para Entrega)")
                            : QStringLiteral("Endereço Principal"));
    }));
    // The text is fixed, but it has to be a field because MontarEndereco asks both address data
    // sets for TITULO_ENDERECO.
    FEnderecoEntrega.AdicionarCampo(fichapes_Calculado("TITULO_ENDERECO", [](const TConjuntoDados &) {
        return QVariant(QStringLiteral("Endereço de Entrega"));
    }));

    // Declared in both variants, even where AbrirConsultas runs no birthplace query.
    FNaturalidade.AdicionarCampo(fichapes_CampoTexto("MUNICIPIO"));
}

// The caller's statement with its values bound, then the queries of the
// first person; they follow the person from then on. The birthplace only
// in the taxpayer variant.
void TrelFichaCadastralPessoa::AbrirConsultas(const QString &sentencaPessoa, const QHash<QString, QVariant> &valores)
{
    FPessoa.DefinirConexao(AliasPadrao);
    FPessoa.DefinirSQL(sentencaPessoa);
    // The keys must be the names of the placeholders in the caller's statement, which therefore
    // has to be set first.
    for (auto valor = valores.cbegin(); valor != valores.cend(); ++valor)
        FPessoa.DefinirParametro(valor.key(), valor.value());
    FPessoa.Abrir();

    // For the principal address %1 adds two columns and %2 makes the filter e.principal = 1. For
    // the delivery address %1 is empty and the filter is e.entrega = 1. An address with both flags
    // comes out of both queries.
    const QList<std::pair<TConjuntoDados *, QString>> detalhes{
        {&FFisica, fichapes_SQLFisica},
        {&FJuridica, fichapes_SQLJuridica},
        {&FEnderecoPrincipal, fichapes_SQLEndereco.arg(QStringLiteral("e.id_pessoa, e.entrega,"), QStringLiteral("principal"))},
        {&FEnderecoEntrega, fichapes_SQLEndereco.arg(QString(), QStringLiteral("entrega"))},
    };
    for (const auto &[dados, sql] : detalhes) {
        dados->DefinirConexao(AliasPadrao);
        dados->DefinirSQL(sql);
        // Set before the opening, because the placeholders of the detail take their values from
        // the person's current row; for the same reason FPessoa is opened first.
        dados->DefinirMestre(&FPessoa);
        dados->Abrir();
    }
    if (FContribuinte) {
        FNaturalidade.DefinirConexao(AliasPadrao);
        FNaturalidade.DefinirSQL(fichapes_SQLNaturalidade);
        FNaturalidade.DefinirMestre(&FPessoa);
        FNaturalidade.Abrir();
    } else {
        // The data set is created from its declared field without a query, since Montar registers
        // it in both variants.
        FNaturalidade.CriarDados();
    }
}

// The principal address is also where letters go: the delivery block
// stays out.
bool TrelFichaCadastralPessoa::PrincipalEhEntrega() const
{
    // Goes through the rows by index, so the answer does not depend on the row the report stands
    // on and does not move it. Without a principal address the answer is false, and the delivery
    // block may print.
    for (int linha = 0; linha < FEnderecoPrincipal.rowCount(); ++linha) {
        const QModelIndex indice = FEnderecoPrincipal.index(linha, FEnderecoPrincipal.IndiceCampo(QStringLiteral("ENTREGA")));
        if (FEnderecoPrincipal.data(indice, Qt::EditRole).toInt() == 1)
            return true;
    }
    return false;
}

void TrelFichaCadastralPessoa::Montar()
{
    // Comes first because the printable width is read from the page right after, and the person,
    // kind and address bands are measured from it.
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();

    // The order of these calls is the order in which the bands join the layout: the person, its
    // kind, the principal address, the delivery address. The kind's bands name "Pessoa" as their
    // parent, so that band is added before them.
    MontarPessoa(largura);
    MontarTipos(largura);
    MontarEndereco(QStringLiteral("EnderecoPrincipal"), FEnderecoPrincipal, largura);
    MontarEndereco(QStringLiteral("EnderecoEntrega"), FEnderecoEntrega, largura);
    AdicionarMolduraPadrao(FLayout, FBase);

    // Read while the report runs, so it sees the person being printed then. A null kind becomes
    // -1, which falls under the closing band instead of a kind.
    const auto tipo = [this] {
        const QVariant valor = FPessoa.Valor(QStringLiteral("ID_TP_ENTIDADE"));
        return valor.isNull() ? -1 : valor.toInt();
    };
    QHash<QString, std::function<bool()>> condicoes;
    // These four conditions exclude one another and cover every number: 1, 2 and 3 have their own
    // band, and the rest, such as 0 or -1, get FechoPessoa. The person's frame is thus closed
    // exactly once.
    condicoes.insert(QStringLiteral("PessoaJuridica"), [tipo] { return tipo() == 1; });
    condicoes.insert(QStringLiteral("PessoaFisica"), [tipo] { return tipo() == 2; });
    condicoes.insert(QStringLiteral("PessoaEspecial"), [tipo] { return tipo() == 3; });
    // A migration person has no band of its kind below: its own frame
    // closes here.
    condicoes.insert(QStringLiteral("FechoPessoa"), [tipo] { return tipo() < 1 || tipo() > 3; });
    condicoes.insert(QStringLiteral("EnderecoEntrega"), [this] { return !PrincipalEhEntrega(); });

    // The conditions hold a pointer to this sheet, so the report must not be run after the sheet
    // is gone; Imprimir prepares the pages while it is alive.
    FRelatorio = std::make_unique<fichapes_Relatorio>(FLayout, std::move(condicoes));
    for (TConjuntoDados *dados : {&FPessoa, &FFisica, &FJuridica, &FEnderecoPrincipal, &FEnderecoEntrega, &FNaturalidade})
        FRelatorio->AdicionarDados(dados->objectName(), dados);
}

// "Dados Pessoais de" and the name over each person (again on top of a
// page the person runs into), then the person band.
void TrelFichaCadastralPessoa::MontarPessoa(double largura)
{
    // The group is keyed by ID_PESSOA, so a new heading comes when that value changes. The text's
    // box runs from 4 to 10 within the band's 11 millimetres, which leaves space above it.
    TBandaLayout &titulo = FLayout.AdicionarBanda(TTipoBanda::CabecalhoGrupo, QStringLiteral("TituloPessoa"), 11);
    titulo.Banda.Grupo = QStringLiteral("ID_PESSOA");
    titulo.Banda.RepetirEmCadaPagina = true;
    // Keeps the heading from standing alone at the foot of a page.
    titulo.Banda.ManterComProxima = true;
    titulo.Componentes.append(
        fichapes_Campo(fichapes_Pessoa, QStringLiteral("TITULO_FICHA"), QRectF(0, 4, largura, 6), true, 11));

    // In the order of the form, two to a row; active, creditor and provider
    // only in the taxpayer variant.
    const QString &p = fichapes_Pessoa;
    QList<fichapes_Item> itens{
        {QStringLiteral("Código da Pessoa: "), QStringLiteral("ID_PESSOA")},
        {QStringLiteral("Documento: "), QStringLiteral("DOCUMENTO")},
        {QStringLiteral("Ativo: "), QStringLiteral("ATIVO_FICHA")},
        {QStringLiteral("Tipo: "), QStringLiteral("ENTIDADE")},
        {QStringLiteral("Celular: "), QStringLiteral("CELULAR")},
        {QStringLiteral("Email: "), QStringLiteral("EMAIL")},
        {QStringLiteral("Telefone 1: "), QStringLiteral("FONE1")},
        {QStringLiteral("Telefone 2: "), QStringLiteral("FONE2")},
        {QStringLiteral("Fax: "), QStringLiteral("FAX")},
        {QStringLiteral("Site: "), QStringLiteral("SITE")},
        {QStringLiteral("Credor: "), QStringLiteral("CREDOR")},
        {QStringLiteral("Prestador: "), QStringLiteral("PRESTADOR")},
    };
    // Leaves nine of the twelve items. Positions are worked out afterwards from the index, so the
    // remaining items close up without gaps.
    if (!FContribuinte) {
        itens.removeIf([](const fichapes_Item &item) {
            return item.Campo == QLatin1String("ATIVO_FICHA") || item.Campo == QLatin1String("CREDOR")
                   || item.Campo == QLatin1String("PRESTADOR");
        });
    }
    // Rounds up, so that an odd last item gets a row: twelve items give 6 rows, nine give 5.
    const int linhas = int((itens.size() + 1) / 2);
    TBandaLayout &pessoa =
        FLayout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Pessoa"), fichapes_AlturaLinhas(linhas));
    pessoa.Banda.Dados = p;
    // No bottom rule here, because the child band that follows closes the frame.
    fichapes_Moldura(pessoa, largura, true, false);
    fichapes_Linhas l(pessoa, largura, fichapes_Rotulo);
    // The index fills the rows from left to right: item 3 goes to row 1, column 1, and item 8 to
    // row 4, column 0.
    for (qsizetype i = 0; i < itens.size(); ++i)
        l.Par(int(i / 2), int(i % 2), 2, itens.at(i).Rotulo, p, itens.at(i).Campo);

    // The band is just high enough to carry the missing bottom rule, drawn at its top edge so that
    // it meets the sides of the person band.
    TBandaLayout &fecho = FLayout.AdicionarBanda(TTipoBanda::Filha, QStringLiteral("FechoPessoa"), 0.5);
    fecho.Banda.Pai = QStringLiteral("Pessoa");
    fecho.Componentes.append(fichapes_Regua(0, 0, largura, 0));
}

// The band of the person's kind, under the person band and inside its
// frame. The taxpayer's own data (profession, nickname, birthplace,
// spouse) only in the taxpayer variant.
void TrelFichaCadastralPessoa::MontarTipos(double largura)
{
    // Makes an empty band of the given number of rows, framed at the sides and bottom, and returns
    // it by reference. Each band is filled before the next one is added, so a reference is not
    // used after the layout has grown.
    const auto filha = [&](const char *nome, int linhas) -> TBandaLayout & {
        TBandaLayout &banda =
            FLayout.AdicionarBanda(TTipoBanda::Filha, QString::fromLatin1(nome), fichapes_AlturaLinhas(linhas));
        banda.Banda.Pai = QStringLiteral("Pessoa");
        fichapes_Moldura(banda, largura, false, true);
        return banda;
    };

    // The count must cover the highest row used below: rows 0 to 4 for both variants, rows 5 and 6
    // for the taxpayer. The heights are 25 and 34.
    TBandaLayout &fisica = filha("PessoaFisica", FContribuinte ? 7 : 5);
    fichapes_Linhas f(fisica, largura, fichapes_Rotulo);
    const QString &d = fichapes_Fisica;
    f.Par(0, 0, 2, QStringLiteral("RG: "), d, QStringLiteral("RG"));
    f.Par(0, 1, 2, QStringLiteral("Expedição: "), d, QStringLiteral("RG_EXPEDICAO"));
    f.Par(1, 0, 2, QStringLiteral("Nascimento: "), d, QStringLiteral("NASCIMENTO"));
    f.Par(1, 1, 2, QStringLiteral("Sexo: "), d, QStringLiteral("DS_TP_SEXO"));
    f.Par(2, 0, 2, QStringLiteral("PIS/PASEP/NIT: "), d, QStringLiteral("PIS_PASEP_NIT"));
    f.Par(2, 1, 2, QStringLiteral("Estado Civil: "), d, QStringLiteral("DS_TP_ESTADO_CIVIL"));
    // The parents' names take a row each and run over both columns.
    f.Par(3, 0, 2, QStringLiteral("Nome do Pai: "), d, QStringLiteral("PAI"), 2);
    f.Par(4, 0, 2, QStringLiteral("Nome da Mãe: "), d, QStringLiteral("MAE"), 2);
    if (FContribuinte) {
        // These values come from the person's own data set, not from the natural person's query;
        // the birthplace has a query of its own.
        f.Par(5, 0, 2, QStringLiteral("Profissão: "), fichapes_Pessoa, QStringLiteral("PROFISSAO"));
        f.Par(5, 1, 2, QStringLiteral("Apelido: "), fichapes_Pessoa, QStringLiteral("APELIDO"));
        f.Par(6, 0, 2, QStringLiteral("Naturalidade: "), fichapes_Naturalidade, QStringLiteral("MUNICIPIO"));
        f.Par(6, 1, 2, QStringLiteral("Nome do Cônjuge: "), fichapes_Pessoa, QStringLiteral("NOME_CONJUGE"));
    }

    TBandaLayout &juridica = filha("PessoaJuridica", 2);
    fichapes_Linhas j(juridica, largura, fichapes_Rotulo);
    j.Par(0, 0, 2, QStringLiteral("Nome Fantasia: "), fichapes_Juridica, QStringLiteral("FANTASIA"), 2);
    j.Par(1, 0, 2, QStringLiteral("Inscrição Estadual: "), fichapes_Juridica, QStringLiteral("IE"));
    j.Par(1, 1, 2, QStringLiteral("Inscrição Municipal: "), fichapes_Juridica, QStringLiteral("IM"));

    // The code is a column of the person's statement, so this kind needs no detail query.
    TBandaLayout &especial = filha("PessoaEspecial", 1);
    fichapes_Linhas e(especial, largura, fichapes_Rotulo);
    e.Par(0, 0, 2, QStringLiteral("Código Especial: "), fichapes_Pessoa, QStringLiteral("CD_ESPECIAL"));
}

// An address block: its heading and its six fields in a frame, once per
// row of its query (nothing without one).
void TrelFichaCadastralPessoa::MontarEndereco(const QString &nome, TConjuntoDados &dados, double largura)
{
    // Space kept for the heading, whose box ends at 2.5 + 5 = 7.5. With three rows of 16 in all,
    // the band is 24 high.
    constexpr double cabecalho = 8;
    TBandaLayout &banda =
        FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, nome, cabecalho + fichapes_AlturaLinhas(3));
    banda.Banda.Dados = dados.objectName();
    banda.Componentes.append(
        fichapes_Campo(dados.objectName(), QStringLiteral("TITULO_ENDERECO"), QRectF(0, 2.5, largura, 5), true, 9));

    // The fields' rows stand under the heading, inside their frame.
    TBandaLayout campos;
    // campos is a scratch band that does not join the layout: it lets the frame and the rows be
    // laid out from 0. Its height is set first because fichapes_Moldura reads it.
    campos.Banda.Altura = fichapes_AlturaLinhas(3);
    fichapes_Moldura(campos, largura, true, true);
    fichapes_Linhas l(campos, largura, 22);
    const QString &e = dados.objectName();
    l.Par(0, 0, 2, QStringLiteral("Logradouro: "), e, QStringLiteral("LOGRADOURO"));
    l.Par(0, 1, 2, QStringLiteral("Número: "), e, QStringLiteral("NR_ENDERECO"));
    l.Par(1, 0, 2, QStringLiteral("Complemento: "), e, QStringLiteral("COMPLEMENTO"));
    l.Par(1, 1, 2, QStringLiteral("CEP: "), e, QStringLiteral("CEP"));
    l.Par(2, 0, 2, QStringLiteral("Município: "), e, QStringLiteral("MUNICIPIO"));
    l.Par(2, 1, 2, QStringLiteral("Bairro: "), e, QStringLiteral("BAIRRO"));
    // Works on a copy of each component and moves it below the heading: the first row goes from
    // 1.5 to 9.5, and the bottom rule from 16 to 24, the foot of the real band.
    for (TComponenteLayout c : std::as_const(campos.Componentes)) {
        c.Caixa.translate(0, cabecalho);
        banda.Componentes.append(c);
    }
}
