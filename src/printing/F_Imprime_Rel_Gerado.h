#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "MarcaDAgua.h"
#include "RelatoriosEspecificos.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TMathParser;
class TPaginaRelatorio;
class TPaginasPreparadas;
class TRelatorioLayout;

// How ImprimeRel gives a layout out.
enum TModoImpressao {
    mdVisualizar = 0,        // modal preview
    mdDesigner = 1,          // the layout designer; the design is saved on confirmation
    mdImprimir = 2,          // straight to a printer, no window
    mdPDFVisualizar = 3,     // PDF stored as an emitted document, then the preview
    mdPDF = 4,               // PDF stored as an emitted document
};

// The printing engine of the designed layouts: one object per print, made
// and freed by ImprimeRel (and the renderers). It copies the caller's data
// into in-memory data sets of the caller's names, holds the system values
// (Tb_ParamSys) and the user parameters (Tb_ParamUser), and puts the layout
// together with its functions, validation code, QR code and watermark.
class TF_Imprime_Rel_Gerado
{
public:
    // Fills Tb_ParamSys from Info and reads the QR-code URL template.
    TF_Imprime_Rel_Gerado();
    ~TF_Imprime_Rel_Gerado();

    TF_Imprime_Rel_Gerado(const TF_Imprime_Rel_Gerado &) = delete;
    TF_Imprime_Rel_Gerado &operator=(const TF_Imprime_Rel_Gerado &) = delete;

    // The report functions of the layouts on the run's parser: the payment
    // core's by name from the formula registry (a name not published yet is
    // left out, so a layout that calls it fails with the parser's message
    // naming it) and the layouts' own.
    static void RegistrarFunc(TMathParser &parser);
    // Throws the registry's message naming the first payment function the
    // layout calls that is not published.
    static void ConferirFuncoes(const TLayoutDocumento &layout, TMathParser &parser);

    // The layout row (qryLayoutRel). Throws EKoltErro when missing.
    void AbrirLayout(int ACodigo);
    const TRelatorioEspecifico &LayoutRel() const { return FLayoutRel; }
    const TParametrosLayout &ParametrosLayout() const { return FParametros; }

    // TB_Dados becomes a copy of the caller's rows (the caller's current
    // row is kept) and the master.
    void CopiarMestre(TConjuntoDados &ADataSetOrigem);
    // Each data set copied under its own name, the first one the master.
    // "qryCertidao" is the certificate row ARefCertidao instead
    // (comCertidao; else copied like the others). With restaurar the
    // callers' current rows are put back.
    void CopiarLista(const QList<TConjuntoDados *> &ALista, bool comCertidao, int ARefCertidao, int ANatureza);
    // The certificate row read again (after a code was generated for it).
    void RelerCertidao(int ARefCertidao);
    TConjuntoDados *Certidao() const { return FCertidao; }

    // The user parameters into Tb_ParamUser, with the dialog unless
    // somenteCarregar; false when the clerk cancelled (the table then has
    // no fields and the print goes on).
    bool Parametros(const QStringList &linhas, bool somenteCarregar);
    // "S" when the module shows the page count.
    static bool ExibirTotalPaginas();

    // The validation code on the layout: with a LABEL_CODIGO_VERACIDADE
    // label, the caller's code or a new one ("CLV", the layout's TipoRel,
    // the origin) goes into it and, when the caller gave no row, ARefCertidao
    // takes the new row; the run is then a certificate run (true). Without
    // the label, a code given goes into a footer line on every page.
    bool DefinirCodigoValidacao(TLayoutDocumento &layout, QString &ACodValidacao, int AOrigem, int &ARefCertidao);
    // The QR code of the certificate row on a QRCODE_VERACIDADE image.
    void DefinirQRCode(TLayoutDocumento &layout);
    // The QR-code URL of the certificate row now read.
    QString URLCertidao() const;
    // The layout's watermark, from its "marcadagua" placement.
    void DefinirMarcaDAgua(int AIDRelatorio, const QString &APropriedades, const QPageLayout &pagina);
    const TMarcaDAgua &MarcaDAgua() const { return FMarcaDAgua; }

    // The mark label: a text of the workstation's configuration
    // (QELM2000.DAT, [Impressao] TextoMarca; empty by default, and then
    // there is no label) printed on every page where the module parameter
    // POSMARCA says (default 4): 0, 1 and 2 at the top, the others at the
    // bottom; right for 1 and 4, centred for 2 and 5, left otherwise. White
    // on label layouts (kinds 3 and 17) and in rendered PDFs (TipoMarca 3).
    static QString TextoMarca();
    struct TPosicaoMarca {
        double Topo;                // millimetres from the printable area's top
        Qt::Alignment Alinhamento;
    };
    static TPosicaoMarca PosicaoMarca(int posicao, const QPageLayout &pagina);
    // The mark label drawn at the end of every page of that page set-up
    // (tipoMarca the layout's kind); empty when the workstation has no
    // mark text. The report monitor draws the same label.
    static std::function<void(TPaginaRelatorio &)> RodapeMarca(const QPageLayout &pagina, int tipoMarca);
    int TipoMarca = -1;             // the layout's kind once it is opened

    // Every data set of the run by the name the layout uses: the caller's
    // (the master first), Tb_ParamSys and Tb_ParamUser.
    QList<std::pair<QString, TConjuntoDados *>> Conjuntos();

    // The run over the engine's data sets, functions, footer, mark label
    // and watermark.
    std::unique_ptr<TRelatorioLayout> CriarRelatorio(const TLayoutDocumento &layout, bool contarPaginas);

    // The stored document of an emitted-document row in the PDF viewer or
    // as prepared pages in the preview; true when the clerk printed it.
    bool CarregaRelDB(int ARef, bool APreview);
    bool CarregaRelArq(const QByteArray &ADocumento);

    TConjuntoDados Tb_ParamSys;
    TConjuntoDados TB_Dados;
    TConjuntoDados Tb_ParamUser;
    QString URLConsultaQRCode;
    QString URLFormatQRCode;

private:
    void PreencherParamSys();
    std::unique_ptr<TConjuntoDados> Copia(TConjuntoDados &origem, const QString &nome);

    TRelatorioEspecifico FLayoutRel;
    TParametrosLayout FParametros;
    // The data sets of the run in the order the layout sees them (the
    // master first) with their names.
    QList<std::pair<QString, TConjuntoDados *>> FDados;
    std::vector<std::unique_ptr<TConjuntoDados>> FCopias;
    TConjuntoDados *FCertidao = nullptr;
    int FNatureza = 2;
    QString FCodigoRodape;
    TMarcaDAgua FMarcaDAgua{QImage(), QRect()};
};

// Prints a layout over one data set (TB_Dados) in a mode (TModoImpressao):
// AOrigem the record the document is about (0: none), AIdImpressora and
// AQtdCopias the printer of mode 2 (-1: the default printer),
// ACodValidacao a code the caller already has, ARefCertidao its emitted
// row (0: none). True when printed (preview printed, print sent) or, in
// mode 4, stored; a true result counts the print on the layout.
//
// Mode 1 opens the designer only for a user holding AChaveDesigner (empty:
// the module's ChaveDesignerPadrao); anyone else is refused with ERecusa
// ("Acesso Negado", "Usuário sem acesso a esta tela."). A layout without a
// design is refused in the other modes with ERecusa ("Imprimir Relatório",
// "Relatório Sem Moldura para ser Impresso ou Visualizado"). A stored design the engine cannot
// read is refused with its message (EKoltErro) and never opened, so the
// only copy is not overwritten. On closing the designer the clerk is asked
// "Confirma Gravação"; Yes writes the design into RELATORIO, No leaves the
// row as it was. The answer is true only when the clerk printed from the
// designer's preview.
bool ImprimeRel(int ACodigo, TConjuntoDados &ADataSetOrigem, int ARelPreview, int AOrigem = 0,
                int AIdImpressora = -1, int AQtdCopias = 1, const QString &ACodValidacao = QString(),
                int ARefCertidao = 0, const QString &AChaveDesigner = QString());
// The same over a list of data sets (the first the master; "qryCertidao"
// the certificate row ARefCertidao, whose stored PDF is shown again while
// it is valid instead of printing a new one).
bool ImprimeRel(int ACodigo, const QList<TConjuntoDados *> &AListaDataSets, int ARelPreview, int AOrigem,
                int AIdImpressora, int AQtdCopias, const QString &ACodValidacao, int ARefCertidao,
                int ANaturezaCobranca, const QString &AChaveDesigner = QString());

// The key that lets a user design the module's layouts: the module code and
// "_GERE_GELAY" (KOLT_GERE_GELAY). Carnê layouts pass KOLT_GERE_CARNE.
QString ChaveDesignerPadrao();

// Shows an emitted document again; true when the clerk printed it.
bool ImprimeRelDB(int AIDRel);

// Gives tabela the fields and the one row of session values a report prints
// in its header (computer, module and titles, user, competences, the
// client's name, municipality, state, slogan and logo, an empty SubTitulo);
// comSuplementar adds the supplementary flag.
void PreencherValoresSessao(TConjuntoDados &tabela, bool comSuplementar);
