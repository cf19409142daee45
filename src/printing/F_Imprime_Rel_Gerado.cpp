/*
 * Turns a stored layout and the caller's data sets into pages that are previewed, printed, stored
 * as PDF or opened in the designer. The ImprimeRel forms make one engine per call, open the
 * layout, copy the data, load the user parameters and hand over to imprel_Imprimir. That function
 * fills in the validation code, QR code and watermark before CriarRelatorio builds the report,
 * because the report takes them as they stand at that moment. The engine owns the copied data sets
 * and passes out plain pointers to them, so it has to outlive the report and the designer session.
 * A true result adds one to the layout's print counter.
 */
#include "F_Imprime_Rel_Gerado.h"

#include "Acessos.h"
#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Configuracao.h"
#include "AvisosDocumento.h"
#include "Dialogos.h"
#include "DocumentosEmitidos.h"
#include "Excecoes.h"
#include "FuncoesDataSet.h"
#include "FuncoesRelatorio.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "PaginaRelatorio.h"
#include "PaginasPreparadas.h"
#include "ParametrosUsuario.h"
#include "Parametros.h"
#include "ParametrosRelatorio.h"
#include "ParserRegFunc.h"
#include "QRCode.h"
#include "RelatorioLayout.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>

namespace {

// The payment core's functions of the layouts (carnê bars, digitable lines
// and their way back to the bars, check digits, bank numbers and two
// helpers), published by the payment core.
const char *const imprel_FuncoesPagamento[] = {
    "Linha001",  "Barra001",       "Numero001",     "Linha033",   "Barra033",       "Numero033",
    "Linha104",  "Linha104_SIGCB", "Barra104",      "Barra104_SIGCB", "Numero104",  "Numero104_SIGCB",
    "Linha237",  "Barra237",       "Numero237",     "Linha341",   "Barra341",       "Numero341",
    "Pegar_Numero_Sequencia", "LinhaFebraban", "BarraFebraban", "AnosAcordo",
    "LinhaDigitavel", "MontarCodBarras", "Digito10_001", "Digito11_001", "VOLTABARRA", "VOLTALINHA",
};

// A name followed at once by "(": a call, as the parser reads one.
const QRegularExpression imprel_Chamada(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\("));

// Stands in for the URL template when none is configured; URLCertidao hands it back unchanged
// while no certificate row is open.
const QString imprel_SemURL = QStringLiteral("Definir a URL em UVE > Configurações > URL de Módulos On-Line");

// Returns the first component of that name in band order, ignoring case, or nullptr. The pointer
// leads into the layout's own lists, so a write through it changes that layout, and it must not be
// kept once bands or components are added or removed.
TComponenteLayout *imprel_Componente(TLayoutDocumento &layout, const QString &nome)
{
    for (TBandaLayout &banda : layout.Bandas) {
        for (TComponenteLayout &c : banda.Componentes) {
            if (c.Nome.compare(nome, Qt::CaseInsensitive) == 0)
                return &c;
        }
    }
    return nullptr;
}

TCampo imprel_Campo(const QString &nome, QMetaType::Type tipo, int tamanho = 0)
{
    TCampo campo;
    campo.Nome = nome;
    campo.Tipo = tipo;
    campo.Tamanho = tamanho;
    return campo;
}

// Every expression text of the layout, one after the other.
QString imprel_Expressoes(const TLayoutDocumento &layout)
{
    QStringList textos;
    for (const TVariavelLayout &v : layout.Variaveis)
        textos << v.Texto;
    // A band's print condition and group are expressions too, so a function called just there is
    // also checked. Among the components, those that are neither expressions nor bar codes are
    // passed over.
    for (const TBandaLayout &banda : layout.Bandas) {
        textos << banda.Banda.ImprimirSe << banda.Banda.Grupo;
        for (const TComponenteLayout &c : banda.Componentes) {
            if (c.Tipo == TTipoComponente::Expressao || c.Tipo == TTipoComponente::CodigoBarras)
                textos << c.Texto;
        }
    }
    // The line break keeps the last word of one text from running into the first word of the next.
    return textos.join(QLatin1Char('\n'));
}

// The expressions without their text constants ('...'), where a name and a
// "(" are only text.
QString imprel_SemTextos(const QString &expressoes)
{
    // For example IF(A='x(1)', 1, 2) becomes IF(A='', 1, 2), so x is not taken for a function. A
    // doubled quote inside a constant reads as two constants side by side, and both are emptied.
    static const QRegularExpression texto(QStringLiteral("'[^']*'"));
    QString resultado = expressoes;
    return resultado.replace(texto, QStringLiteral("''"));
}

// A negative TipoRel means the layout has none and gives an empty text: 12 becomes "12", -1
// becomes "".
QString imprel_TipoRel(const TParametrosLayout &parametros)
{
    return parametros.TipoRel < 0 ? QString() : QString::number(parametros.TipoRel);
}

} // namespace

// Queries the database at once, so the default connection must be open before an engine is made,
// even one that will just show a stored document.
TF_Imprime_Rel_Gerado::TF_Imprime_Rel_Gerado()
    : Tb_ParamSys(QStringLiteral("Tb_ParamSys")),
      TB_Dados(QStringLiteral("TB_Dados")),
      Tb_ParamUser(QStringLiteral("Tb_ParamUser"))
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select URL from ROJ_URL_SISTEMA where ID_SISTEMA = 11"));
    // A NULL or blank URL ends up empty here and is replaced by the configuration hint.
    const QString url = consulta.ValorUnico().toString().trimmed();
    URLConsultaQRCode = url.isEmpty() ? imprel_SemURL : url;
    PreencherParamSys();
}

TF_Imprime_Rel_Gerado::~TF_Imprime_Rel_Gerado() = default;

void TF_Imprime_Rel_Gerado::PreencherParamSys()
{
    PreencherValoresSessao(Tb_ParamSys, false);
}

// Expects a table without these fields. The fields have to be in place before CriarDados, and the
// single row is filled between Adicionar and Gravar.
void PreencherValoresSessao(TConjuntoDados &tabela, bool comSuplementar)
{
    struct Texto {
        const char *nome;
        int tamanho;
        QString valor;
    };
    // One list drives both the field definitions and the values, so a field's size and the cut
    // applied to its value cannot drift apart.
    const Texto textos[] = {
        {"NomeComputador", 25, Info.NomeComputador},
        {"Modulo", 4, Info.Modulo},
        {"ModuloExtenso", 60, Info.ModuloExtenso},
        {"Titulo2", 60, Info.Titulo2},
        {"Titulo3", 60, Info.Titulo3},
        {"Usuario", 15, Info.Usuario},
        {"Competencia", 10, Info.Competencia},
        {"Competencia_Ant", 10, Info.Competencia_Ant},
        {"ClienteExtenso", 60, Info.Cliente.ClienteExtenso},
        {"ClienteMunicipio", 60, Info.Cliente.Municipio},
        {"ClienteSlogan", 60, Info.Cliente.Slogan},
        {"ClienteEstado", 30, Info.Cliente.Estado},
        {"SubTitulo", 60, QString()},
    };
    for (const Texto &t : textos)
        tabela.AdicionarCampo(imprel_Campo(QLatin1String(t.nome), QMetaType::QString, t.tamanho));
    tabela.AdicionarCampo(imprel_Campo(QStringLiteral("Codigo_Usuario"), QMetaType::Int));
    tabela.AdicionarCampo(imprel_Campo(QStringLiteral("ClienteLogotipo"), QMetaType::QByteArray));
    if (comSuplementar)
        tabela.AdicionarCampo(imprel_Campo(QStringLiteral("Suplementar"), QMetaType::Int));
    tabela.CriarDados();
    tabela.Adicionar();
    // Longer values are cut to the field size: a Modulo of "ABCDE" is stored as "ABCD".
    for (const Texto &t : textos)
        tabela.DefinirValor(QLatin1String(t.nome), t.valor.left(t.tamanho));
    tabela.DefinirValor(QStringLiteral("Codigo_Usuario"), Info.Codigo_Usuario);
    tabela.DefinirValor(QStringLiteral("ClienteLogotipo"), Info.Cliente.Logotipo);
    if (comSuplementar)
        tabela.DefinirValor(QStringLiteral("Suplementar"), Info.Suplementar);
    tabela.Gravar();
}

// Fills the parser before the layout is checked. Payment functions depend on what the registry has
// published at this moment, while the three below are added regardless.
void TF_Imprime_Rel_Gerado::RegistrarFunc(TMathParser &parser)
{
    const QStringList publicadas = NomesFuncoesRegistradas();
    for (const char *nome : imprel_FuncoesPagamento) {
        const QString funcao = QLatin1String(nome);
        // The published names are compared in upper case, so "Linha001" is looked up as
        // "LINHA001". A missing one is skipped quietly here, since the layout may not use it;
        // ConferirFuncoes decides that.
        if (publicadas.contains(funcao.toUpper()))
            ParserAddFunction(parser, funcao);
    }
    parser.RegisterUserFunction(QStringLiteral("PEGARENDERECO"), _PEGARENDERECO);
    parser.RegisterUserFunction(QStringLiteral("PEGAR_CONTADOR_VARIAVEL"), _PEGAR_CONTADOR_VARIAVEL);
    parser.RegisterUserFunction(QStringLiteral("VALOR_EXTENSO"), _VALOR_EXTENSO);
}

// Needs the parser RegistrarFunc has already filled, as a function counts as known when the parser
// has it. The first pass covers the payment functions, the second whatever other calls the
// expressions contain.
void TF_Imprime_Rel_Gerado::ConferirFuncoes(const TLayoutDocumento &layout, TMathParser &parser)
{
    // The parser alone would stop at the unknown name with a bare syntax
    // error; asking the registry for it gives its message naming the
    // function.
    const QString expressoes = imprel_Expressoes(layout);
    for (const char *nome : imprel_FuncoesPagamento) {
        const QString funcao = QLatin1String(nome);
        // Accepts any letter case and blanks before the bracket. The word boundary and the bracket
        // keep similar names apart: "Linha104" does not match "Linha104_SIGCB(", because an
        // underscore follows it there.
        const QRegularExpression chamada(QStringLiteral("\\b%1\\s*\\(").arg(funcao),
                                         QRegularExpression::CaseInsensitiveOption);
        if (!parser.ExisteFuncao(funcao) && expressoes.contains(chamada))
            ParserAddFunction(parser, funcao);
    }
    // A call of a function nobody registered would end in the parser's bare
    // "Operador esperado": name it instead.
    const QStringList internas = TMathParser::NomesFuncoesInternas();
    // Text constants are emptied first, so a word and a bracket inside a printed sentence do not
    // stop the report.
    for (const QRegularExpressionMatch &m : imprel_Chamada.globalMatch(imprel_SemTextos(expressoes))) {
        const QString funcao = m.captured(1);
        // IF is let through by name, apart from the registered and the built-in functions. The
        // built-in names are compared in upper case.
        if (funcao.compare(QLatin1String("IF"), Qt::CaseInsensitive) == 0 || parser.ExisteFuncao(funcao)
            || internas.contains(funcao.toUpper()))
            continue;
        // Stops at the first unknown name, in the order the texts were gathered: variables first,
        // then band by band.
        throw EKoltErro(QStringLiteral("Função '%1' não encontrada").arg(funcao));
    }
}

// Has to run before the steps that read the layout row or its parameters: the validation code uses
// TipoRel, the watermark its placement and the mark label the layout's kind.
void TF_Imprime_Rel_Gerado::AbrirLayout(int ACodigo)
{
    FLayoutRel = LerRelatorioEspecifico(ACodigo);
    TipoMarca = FLayoutRel.Tipo;
    FParametros = LerParametrosLayout(FLayoutRel.Parametros);
}

// Builds an independent in-memory set with the same fields and rows, and leaves the source on the
// row where it stood. A source that is not open gives an empty copy that still has the fields.
std::unique_ptr<TConjuntoDados> TF_Imprime_Rel_Gerado::Copia(TConjuntoDados &origem, const QString &nome)
{
    auto copia = std::make_unique<TConjuntoDados>(nome);
    // The field is taken by value, so clearing its rules below does not touch the source's own
    // definition.
    for (TCampo campo : origem.Campos()) {
        // The copy holds values only: what a field computes or refuses is
        // the caller's business.
        campo.Calculo = nullptr;
        campo.SomenteLeitura = false;
        campo.Obrigatorio = false;
        copia->AdicionarCampo(campo);
    }
    copia->CriarDados();
    if (origem.Ativo()) {
        // Taken before the copy, which walks the source and would lose the caller's position.
        const TMarcador marcador = origem.Marcador();
        CopiarDados(origem, *copia);
        // With no usable marker the source goes to its first row instead of staying where the copy
        // left it.
        if (!marcador.isEmpty() && origem.MarcadorValido(marcador))
            origem.IrParaMarcador(marcador);
        else
            origem.Primeiro();
    }
    copia->Primeiro();
    return copia;
}

// Drops the old fields as well as the rows, so TB_Dados can take a source of another structure. It
// goes through a temporary copy because Copia strips the field rules and restores the caller's
// row, while TB_Dados is a member and keeps its own address.
void TF_Imprime_Rel_Gerado::CopiarMestre(TConjuntoDados &ADataSetOrigem)
{
    TB_Dados.Fechar();
    TB_Dados.RemoverCampos();
    std::unique_ptr<TConjuntoDados> copia = Copia(ADataSetOrigem, TB_Dados.objectName());
    for (const TCampo &campo : copia->Campos())
        TB_Dados.AdicionarCampo(campo);
    TB_Dados.CriarDados();
    CopiarDados(*copia, TB_Dados);
    TB_Dados.Primeiro();
    // Put in front, as the first set in the list is the master. CopiarLista relies on this
    // position to take the entry out again.
    FDados.prepend({TB_Dados.objectName(), &TB_Dados});
}

// Keeps the caller's order, since the first entry becomes the master. The copies belong to
// FCopias, and FDados holds just names and pointers.
void TF_Imprime_Rel_Gerado::CopiarLista(const QList<TConjuntoDados *> &ALista, bool comCertidao, int ARefCertidao,
                                        int ANatureza)
{
    // Must be set before RelerCertidao runs in the loop, which binds it as a query parameter.
    FNatureza = ANatureza;
    bool temTB_Dados = false;
    for (TConjuntoDados *dados : ALista) {
        const QString nome = dados->objectName();
        if (comCertidao && nome.compare(QLatin1String("qryCertidao"), Qt::CaseInsensitive) == 0) {
            auto certidao = std::make_unique<TConjuntoDados>(QStringLiteral("qryCertidao"));
            // FCopias becomes the owner on the next line; moving the unique_ptr does not move the
            // data set, so this pointer stays good.
            FCertidao = certidao.get();
            FCopias.push_back(std::move(certidao));
            // The caller's rows are not copied for this name; the certificate is read from the
            // database by its row number.
            RelerCertidao(ARefCertidao);
            FDados.append({FCertidao->objectName(), FCertidao});
        } else if (nome.compare(TB_Dados.objectName(), Qt::CaseInsensitive) == 0) {
            CopiarMestre(*dados);
            // CopiarMestre has just put TB_Dados in front, but here its place in the list counts.
            // For A, TB_Dados, B the list goes from A to TB_Dados, A, back to A, then to A,
            // TB_Dados, and B follows.
            FDados.removeFirst();
            FDados.append({TB_Dados.objectName(), &TB_Dados});
            temTB_Dados = true;
        } else {
            FCopias.push_back(Copia(*dados, nome));
            FDados.append({nome, FCopias.back().get()});
        }
    }
    // An empty TB_Dados still answers the layouts that name it.
    if (!temTB_Dados) {
        if (!TB_Dados.Ativo()) {
            // A single placeholder field gives the set a structure, so it can be created without
            // rows.
            TB_Dados.AdicionarCampo(imprel_Campo(QStringLiteral("VAZIO"), QMetaType::Int));
            TB_Dados.CriarDados();
        }
        FDados.append({TB_Dados.objectName(), &TB_Dados});
    }
}

// Does nothing unless CopiarLista has set up the certificate. Called a second time after a
// validation code is generated, because that may have created the row or changed what it holds.
void TF_Imprime_Rel_Gerado::RelerCertidao(int ARefCertidao)
{
    if (!FCertidao)
        return;
    // MODULO decides which registration becomes INSCRICAO, since REF_ORIGEM may match a row in
    // either joined table. The left joins keep the certificate when neither matches.
    // CERTIDAO_GERADA is 1 once a document is stored, which the list form of ImprimeRel tests.
    // NATUREZA_COBRANCA just returns the caller's value as a column.
    static const QString sql = QStringLiteral(
        "select de.REFERENCIAL, de.REF_ORIGEM, de.TIPO, de.NUMERO, de.ANO, de.DATA, de.USUARIO, "
        "cast(case when de.DOCUMENTO is null then 0 else 1 end as smallint) as CERTIDAO_GERADA, "
        "de.MODULO, de.COD_CERTIDAO, de.DIAS_VALIDADE, de.REF_DOCUMENTO_TIPO, "
        "cast(case when de.MODULO = 'IPTU' then i.I000 when de.MODULO = 'PONF' then m.M000 "
        "else 'Não encontrada' end as varchar(20)) as INSCRICAO, "
        "cast(:NATUREZA as smallint) as NATUREZA_COBRANCA "
        "from UVE_DOCUMENTOS_EMISSAO de "
        "left join DRYX_IMOVEIS i on (i.REFERENCIAL = de.REF_ORIGEM) "
        "left join DRYX_MOBILIARIO m on (m.REFERENCIAL = de.REF_ORIGEM) "
        "where de.REFERENCIAL = :ID_CERTIDAO");
    FCertidao->Fechar();
    FCertidao->DefinirSQL(sql);
    FCertidao->DefinirParametro(QStringLiteral("NATUREZA"), FNatureza);
    FCertidao->DefinirParametro(QStringLiteral("ID_CERTIDAO"), ARefCertidao);
    FCertidao->Abrir();
}

bool TF_Imprime_Rel_Gerado::Parametros(const QStringList &linhas, bool somenteCarregar)
{
    return ProcessaParametros(linhas, Tb_ParamUser, somenteCarregar);
}

bool TF_Imprime_Rel_Gerado::ExibirTotalPaginas()
{
    return TParametrosRelatorio::Ler().ExibirTotalPaginas;
}

bool TF_Imprime_Rel_Gerado::DefinirCodigoValidacao(TLayoutDocumento &layout, QString &ACodValidacao, int AOrigem,
                                                   int &ARefCertidao)
{
    TComponenteLayout *rotulo = imprel_Componente(layout, QStringLiteral("LABEL_CODIGO_VERACIDADE"));
    if (!rotulo) {
        // Without the label no code is generated: the one given, possibly empty, is kept for the
        // footer that CriarRelatorio adds.
        FCodigoRodape = ACodValidacao;
        return false;
    }
    // A code the caller brings is used as it is. A generated one goes back through the reference,
    // so the same code is printed and later stored with the PDF.
    if (ACodValidacao.isEmpty()) {
        int refNova = 0;
        ACodValidacao = GerarCodigoValidacao(QStringLiteral("CLV"), QString(), AOrigem, FParametros.TipoRel, refNova,
                                             Info.Modulo);
        // The caller's own row wins; the new row is adopted just when there was none.
        if (ARefCertidao == 0 && refNova > 0)
            ARefCertidao = refNova;
    }
    rotulo->Texto = ACodValidacao;
    return true;
}

// Uses the row as last read, so RelerCertidao must come first when the code has just been
// generated.
QString TF_Imprime_Rel_Gerado::URLCertidao() const
{
    if (!FCertidao || !FCertidao->Ativo())
        return URLConsultaQRCode;
    return PreencherURLQRCode(URLConsultaQRCode, FCertidao->Valor(QStringLiteral("INSCRICAO")).toString(),
                              FCertidao->Valor(QStringLiteral("COD_CERTIDAO")).toString().trimmed(),
                              FCertidao->Valor(QStringLiteral("REFERENCIAL")).toString());
}

void TF_Imprime_Rel_Gerado::DefinirQRCode(TLayoutDocumento &layout)
{
    TComponenteLayout *imagem = imprel_Componente(layout, QStringLiteral("QRCODE_VERACIDADE"));
    // A layout without the image, or a run without an open certificate, keeps its design
    // unchanged.
    if (!imagem || !FCertidao || !FCertidao->Ativo())
        return;
    URLFormatQRCode = URLCertidao();
    const QImage qrcode = TQRCode::GetBitmapImage(URLFormatQRCode, 1, 3, TQRCode::QualityLow);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    qrcode.save(&buffer, "PNG");
    // The image is unbound from its data field, as the picture made here takes its place.
    imagem->Campo.clear();
    imagem->Png = png;
}

// The placement depends on the paper as well as on the layout's properties, so the page set-up is
// needed. Call it before CriarRelatorio, which copies the watermark.
void TF_Imprime_Rel_Gerado::DefinirMarcaDAgua(int AIDRelatorio, const QString &APropriedades,
                                              const QPageLayout &pagina)
{
    const QImage imagem = TMarcaDAgua::Ler(AIDRelatorio);
    FMarcaDAgua = TMarcaDAgua(imagem, TMarcaDAgua::Retangulo(TMarcaDAgua::Papel(pagina), APropriedades));
}

QString TF_Imprime_Rel_Gerado::TextoMarca()
{
    const QString arquivo = QDir(Info.Caminho).filePath(QLatin1String(NomeArquivoConfiguracao));
    // Trimmed, so a text of blanks counts as no mark at all.
    return LerIni(arquivo, QStringLiteral("Impressao"), QStringLiteral("TextoMarca"), QString()).trimmed();
}

// Heights count from the top of the printable area, hence the top margin is taken off at the
// bottom. On a 297 mm page with 10 mm margins, 297 - 7.94 - 10 gives 279.06, but the area is 277
// high, so the 5 mm line is held at 272. At the top, 5 pixels make 1.32 mm.
TF_Imprime_Rel_Gerado::TPosicaoMarca TF_Imprime_Rel_Gerado::PosicaoMarca(int posicao, const QPageLayout &pagina)
{
    // The suite measured in screen pixels (96 per inch): 5 below the top,
    // or 30 above the bottom of the page.
    const double mmPorPixel = 25.4 / 96;
    const QMarginsF margens = pagina.margins(QPageLayout::Millimeter);
    const double alturaArea = pagina.paintRect(QPageLayout::Millimeter).height();
    TPosicaoMarca p;
    if (posicao >= 0 && posicao <= 2)
        p.Topo = 5 * mmPorPixel;
    else
        p.Topo = qBound(0.0, pagina.fullRect(QPageLayout::Millimeter).height() - 30 * mmPorPixel - margens.top(),
                        alturaArea - 5);
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (posicao == 1 || posicao == 4)
        horizontal = Qt::AlignRight;
    else if (posicao == 2 || posicao == 5)
        horizontal = Qt::AlignHCenter;
    p.Alinhamento = horizontal | Qt::AlignVCenter;
    return p;
}

std::function<void(TPaginaRelatorio &)> TF_Imprime_Rel_Gerado::RodapeMarca(const QPageLayout &pagina, int tipoMarca)
{
    const QString marca = TextoMarca();
    // The empty function tells CriarRelatorio there is no mark to draw.
    if (marca.isEmpty())
        return {};
    bool ok = false;
    int posicao = ParametroValor(QStringLiteral("POSMARCA"), Info.Modulo, QStringLiteral("4")).toInt(&ok);
    // A parameter that is not a number falls back to 4, bottom right.
    if (!ok)
        posicao = 4;
    const TPosicaoMarca lugar = PosicaoMarca(posicao, pagina);
    const QColor cor = tipoMarca == 3 || tipoMarca == 17 ? QColor(Qt::white) : QColor(Qt::black);
    // Captures by value, because the function runs while pages are produced, after these locals
    // are gone. The 5 mm height is the one PosicaoMarca leaves room for.
    return [=](TPaginaRelatorio &p) {
        p.TextoFormatado(QRectF(0, lugar.Topo, p.Largura(), 5), marca, FonteRelatorio(7), cor, lugar.Alinhamento,
                         false);
    };
}

// Builds a fresh list at each call, but its pointers lead to the engine's own sets and are good
// while the engine lives. The system sets go last so that they do not take the master's place.
QList<std::pair<QString, TConjuntoDados *>> TF_Imprime_Rel_Gerado::Conjuntos()
{
    QList<std::pair<QString, TConjuntoDados *>> conjuntos = FDados;
    conjuntos.append({Tb_ParamSys.objectName(), &Tb_ParamSys});
    conjuntos.append({Tb_ParamUser.objectName(), &Tb_ParamUser});
    return conjuntos;
}

// The report works on the engine's data sets, so the engine must outlive it. Set the footer code
// and the watermark first: later changes to them do not reach a report already built.
std::unique_ptr<TRelatorioLayout> TF_Imprime_Rel_Gerado::CriarRelatorio(const TLayoutDocumento &layout,
                                                                        bool contarPaginas)
{
    auto relatorio = std::make_unique<TRelatorioLayout>(layout);
    relatorio->ContarPaginas = contarPaginas;
    for (const auto &[nome, dados] : Conjuntos())
        relatorio->AdicionarDados(nome, dados);
    RegistrarFunc(relatorio->Parser());
    // Comes after the registration, otherwise the layouts' own functions would be reported as not
    // found.
    ConferirFuncoes(layout, relatorio->Parser());

    const QPageLayout pagina = layout.Pagina();
    if (!FMarcaDAgua.Vazia()) {
        // A local copy lets the page callback work without a pointer back to the engine.
        const TMarcaDAgua marca = FMarcaDAgua;
        relatorio->AoIniciarPagina = [marca, pagina](TPaginaRelatorio &p) { marca.Desenhar(p, pagina); };
    }
    QList<std::function<void(TPaginaRelatorio &)>> rodapes;
    if (!FCodigoRodape.isEmpty()) {
        // 33 pixels from the left and 32 from the bottom of the page, kept
        // inside the printable area.
        const QString texto = QStringLiteral("Código de Controle de Validação: ") + FCodigoRodape;
        const QMarginsF margens = pagina.margins(QPageLayout::Millimeter);
        const double alturaPapel = pagina.fullRect(QPageLayout::Millimeter).height();
        const double mmPorPixel = 25.4 / 96;
        rodapes.append([=](TPaginaRelatorio &p) {
            // 33 pixels are 8.73 mm from the paper's edge: a left margin of 5 mm leaves 3.73 mm,
            // and one of 10 mm gives 0 instead of a negative start.
            const double esquerda = qMax(0.0, 33 * mmPorPixel - margens.left());
            const double topo = qBound(0.0, alturaPapel - 32 * mmPorPixel - margens.top(), p.Altura() - 5);
            p.Texto(QRectF(esquerda, topo, p.Largura() - esquerda, 5), texto, FonteRelatorio(9));
        });
    }
    if (auto marca = RodapeMarca(pagina, TipoMarca))
        rodapes.append(marca);
    if (!rodapes.isEmpty()) {
        // The report has one end-of-page callback, so the code line and the mark label share it,
        // drawn in that order.
        relatorio->AoFimDaPagina = [rodapes](TPaginaRelatorio &p) {
            for (const auto &rodape : rodapes)
                rodape(p);
        };
    }
    return relatorio;
}

// The document is read before APreview is looked at; without a preview no window opens and the
// answer is false.
bool TF_Imprime_Rel_Gerado::CarregaRelDB(int ARef, bool APreview)
{
    const QByteArray documento = LerDocumentoEmitido(ARef);
    if (!APreview)
        return false;
    return CarregaRelArq(documento);
}

bool TF_Imprime_Rel_Gerado::CarregaRelArq(const QByteArray &ADocumento)
{
    // Whatever is not recognised as prepared pages goes to the PDF viewer, not just true PDFs.
    if (TLayoutDocumento::EhPDF(ADocumento) || !TPaginasPreparadas::SaoPaginasPreparadas(ADocumento))
        return JanelasImpressao()->VisualizarPDF(ADocumento);
    return JanelasImpressao()->Visualizar(TPaginasPreparadas::Ler(ADocumento));
}

// ---- ImprimeRel

namespace {

// Mode 1 is for the holders of the designer's key only; the refusal is the
// one the menu gives for a window the user may not open.
void imprel_ConferirDesigner(const QString &AChaveDesigner)
{
    const QString chave = AChaveDesigner.isEmpty() ? ChaveDesignerPadrao() : AChaveDesigner;
    if (!Acessos().Conferir(chave))
        throw ERecusa(QStringLiteral("Acesso Negado"), QStringLiteral("Usuário sem acesso a esta tela."));
}

// Mode 1: the designer on the stored design, then the question; true when
// the clerk printed from the designer's preview.
bool imprel_Desenhar(TF_Imprime_Rel_Gerado &motor, int ACodigo)
{
    const TRelatorioEspecifico &linha = motor.LayoutRel();
    // A design of another format (the original designer kit's) cannot be
    // opened; opening it as a new design would let the question below
    // overwrite the only copy, so it is refused with the reader's message.
    if (!linha.Relatorio.isEmpty())
        TLayoutDocumento::Ler(linha.Relatorio);

    // Carries data both ways: the designer gets the stored design and leaves the edited one in
    // Relatorio, and whether it was printed in Impresso.
    TDesignLayout design;
    design.Relatorio = linha.Relatorio;
    design.Titulo = linha.Descricao.trimmed();
    design.Conjuntos = motor.Conjuntos();
    // When the designer returns false there is no question and nothing is written, yet a print
    // made from its preview still counts.
    if (!JanelasImpressao()->Designer(design))
        return design.Impresso;
    // The row never takes a design the engine would refuse to print.
    TLayoutDocumento::Ler(design.Relatorio);
    if (Dialogos().Pergunta(QStringLiteral("Gravar Relatório"), QStringLiteral("Confirma Gravação"))) {
        TTransacao transacao(AliasPadrao);
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("update UVE_RELATORIOS_ESPECIFICOS set RELATORIO = :RELATORIO "
                                         "where REFERENCIAL = :REFERENCIAL"));
        consulta.Vincular(QStringLiteral("RELATORIO"), design.Relatorio);
        consulta.Vincular(QStringLiteral("REFERENCIAL"), ACodigo);
        consulta.ExecutarUmaLinha();
        transacao.Confirmar();
    }
    return design.Impresso;
}

// What both forms share once the data sets are in place: the design, the
// validation code, the QR code, the watermark and the mode.
bool imprel_Imprimir(TF_Imprime_Rel_Gerado &motor, int ACodigo, int ARelPreview, int AOrigem, int AIdImpressora,
                     int AQtdCopias, QString ACodValidacao, int ARefCertidao, bool contarPaginas, bool comQRCode)
{
    const TRelatorioEspecifico &linha = motor.LayoutRel();
    // Leaves before a validation code is generated, so a design session creates no certificate
    // row.
    if (ARelPreview == mdDesigner)
        return imprel_Desenhar(motor, ACodigo);

    // This layout belongs to the run alone; the code and picture put into it below do not reach
    // the stored design.
    TLayoutDocumento layout = TLayoutDocumento::Ler(linha.Relatorio);
    const bool certidao = motor.DefinirCodigoValidacao(layout, ACodValidacao, AOrigem, ARefCertidao);
    if (comQRCode && motor.Certidao()) {
        // Read again: the code may have been generated for this row just now.
        motor.RelerCertidao(ARefCertidao);
        motor.DefinirQRCode(layout);
    }
    motor.DefinirMarcaDAgua(ACodigo, motor.ParametrosLayout().MarcaDagua, layout.Pagina());

    TAvisosDocumento avisos;
    std::unique_ptr<TRelatorioLayout> relatorio = motor.CriarRelatorio(layout, contarPaginas);
    const TPaginasPreparadas paginas = relatorio->PrepararPaginas();
    // Shown once the pages are ready and before any window, printer or storage is used.
    avisos.Mostrar(linha.Descricao, ACodigo);
    switch (ARelPreview) {
    case mdVisualizar:
        return JanelasImpressao()->Visualizar(paginas);
    case mdImprimir:
        return JanelasImpressao()->Imprimir(paginas, AIdImpressora, AQtdCopias);
    case mdPDFVisualizar:
    case mdPDF: {
        const int tipoRel = motor.ParametrosLayout().TipoRel;
        // An insert is asked for just when the layout has no validation label and its type is one
        // that is audited; a certificate run passes false.
        const bool inserir = !certidao && AuditarRel(imprel_TipoRel(motor.ParametrosLayout()));
        // Stored before the preview opens, so closing the preview without printing does not undo
        // it.
        const bool gravou = GravarRelDB(paginas.PDF(), tipoRel, AOrigem, ARefCertidao, inserir, ACodValidacao);
        if (ARelPreview == mdPDF)
            return gravou;
        // The preview stands first in the condition so that it opens even when storing failed; the
        // result needs both to succeed.
        return JanelasImpressao()->Visualizar(paginas) && gravou;
    }
    default:
        // An unknown mode gets here with its pages prepared, puts nothing out and is not counted.
        return false;
    }
}

// The designer is exempt, since a new layout has no design until one is drawn there.
void imprel_ConferirDesign(const TF_Imprime_Rel_Gerado &motor, int ARelPreview)
{
    if (motor.LayoutRel().Relatorio.isEmpty() && ARelPreview != mdDesigner)
        throw ERecusa(QStringLiteral("Imprimir Relatório"),
                      QStringLiteral("Relatório Sem Moldura para ser Impresso ou Visualizado"));
}

// Passes the result through, so the callers can count and return in one step; a cancelled or
// failed print leaves the counter alone.
bool imprel_Contar(int ACodigo, bool impresso)
{
    if (impresso)
        AtualizarContador(ACodigo);
    return impresso;
}

} // namespace

bool ImprimeRel(int ACodigo, TConjuntoDados &ADataSetOrigem, int ARelPreview, int AOrigem, int AIdImpressora,
                int AQtdCopias, const QString &ACodValidacao, int ARefCertidao, const QString &AChaveDesigner)
{
    // Checked before the engine is made, so a refused user causes no layout query and no parameter
    // dialog.
    if (ARelPreview == mdDesigner)
        imprel_ConferirDesigner(AChaveDesigner);
    TF_Imprime_Rel_Gerado motor;
    motor.AbrirLayout(ACodigo);
    // Refuses an empty design before the data is copied and the clerk is asked for parameters.
    imprel_ConferirDesign(motor, ARelPreview);
    motor.CopiarMestre(ADataSetOrigem);
    const bool contarPaginas = TF_Imprime_Rel_Gerado::ExibirTotalPaginas();
    // A cancelled dialog does not stop the print: the layout finds no
    // user parameters.
    motor.Parametros(motor.LayoutRel().Parametros.split(QRegularExpression(QStringLiteral("\r?\n"))),
                     ARelPreview == mdDesigner);
    const bool impresso = imprel_Imprimir(motor, ACodigo, ARelPreview, AOrigem, AIdImpressora, AQtdCopias,
                                          ACodValidacao, ARefCertidao, contarPaginas, false);
    return imprel_Contar(ACodigo, impresso);
}

bool ImprimeRel(int ACodigo, const QList<TConjuntoDados *> &AListaDataSets, int ARelPreview, int AOrigem,
                int AIdImpressora, int AQtdCopias, const QString &ACodValidacao, int ARefCertidao,
                int ANaturezaCobranca, const QString &AChaveDesigner)
{
    if (ARelPreview == mdDesigner)
        imprel_ConferirDesigner(AChaveDesigner);
    TF_Imprime_Rel_Gerado motor;
    motor.AbrirLayout(ACodigo);
    motor.Parametros(motor.LayoutRel().Parametros.split(QRegularExpression(QStringLiteral("\r?\n"))),
                     ARelPreview == mdDesigner);
    // Puts the certificate row in place, which the test below needs.
    motor.CopiarLista(AListaDataSets, true, ARefCertidao, ANaturezaCobranca);

    TConjuntoDados *certidao = motor.Certidao();
    // The row count is checked before any value is read, as the certificate number may match no
    // row.
    if (ARefCertidao >= 1 && certidao && certidao->Quantidade() > 0
        && certidao->Valor(QStringLiteral("CERTIDAO_GERADA")).toInt() == 1) {
        Dialogos().Mensagem(QStringLiteral("Impressão de Certidão"),
                            QStringLiteral("A certidão emitida %1/%2 ainda é válida, portanto não será impressa uma "
                                           "nova certidão.")
                                .arg(certidao->Valor(QStringLiteral("NUMERO")).toInt())
                                .arg(certidao->Valor(QStringLiteral("ANO")).toString().trimmed()),
                            IDialogos::TIcone::Informacao);
        // The stored document is shown whatever mode was asked for. This comes before the
        // empty-design check, because showing it needs no design; a print from the viewer still
        // counts.
        return imprel_Contar(ACodigo, motor.CarregaRelDB(ARefCertidao, true));
    }
    imprel_ConferirDesign(motor, ARelPreview);
    // Unlike the single-set form, this one asks for the QR code and leaves the page count off.
    const bool impresso = imprel_Imprimir(motor, ACodigo, ARelPreview, AOrigem, AIdImpressora, AQtdCopias,
                                          ACodValidacao, ARefCertidao, false, true);
    return imprel_Contar(ACodigo, impresso);
}

QString ChaveDesignerPadrao()
{
    // Trimmed, so a padded module code does not leave blanks in the middle of the key.
    return Info.Modulo.trimmed() + QStringLiteral("_GERE_GELAY");
}

// Opens no layout, so the print is not added to any layout's counter.
bool ImprimeRelDB(int AIDRel)
{
    TF_Imprime_Rel_Gerado motor;
    return motor.CarregaRelDB(AIDRel, true);
}
