/*
 * Reads RTF bytes into a rich document in one pass. Ler splits the input into groups, control
 * words and bytes; a stack holds one state per open group, and closing a group brings back the
 * formats before it. The state's destination decides whether a character is text, a table entry,
 * picture data or nothing. Text gathers in FPendente and is written by Descarregar before a change
 * of state, because the paragraph format is taken from the top of the stack at that moment. Broken
 * or oversized input ends in ETextoRicoInvalido.
 */
#include "LeitorRTF.h"

#include "Win1252.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <array>

namespace {

// The characters of the Windows-1252 bytes, built once.
const std::array<QChar, 256> &lrtf_TabelaWin1252()
{
    static const std::array<QChar, 256> tabela = [] {
        std::array<QChar, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const QString c = DeWin1252(QByteArray(1, char(i)));
            // A byte that decodes to nothing becomes U+FFFD, so each of the 256 places holds a
            // character and callers can index without a test.
            t[i] = c.isEmpty() ? QChar(0xFFFD) : c.at(0);
        }
        return t;
    }();
    return tabela;
}

// What the content of a group is for. Groups inside inherit it, so once a group is ignored, all
// that is nested in it is ignored too.
enum class lrtf_Destino {
    Texto,
    TabelaFontes,
    TabelaCores,
    Imagem,
    InstrucaoCampo,
    Marcador,
    Ignorar,
    // An object: nothing of it is shown but its \result.
    Objeto,
    // The tables of lists (\listtable, \listoverridetable).
    Listas,
    // The older numbering of one paragraph ({\*\pn ...}).
    NumeracaoAntiga,
};

// A level of a list as the table of lists defines it: its numbering
// (\levelnfc: 0 decimal, 1 and 2 roman, 3 and 4 letters, 23 bullet). The
// number a list starts at is not kept: a QTextList of this Qt counts from 1.
struct lrtf_NivelLista
{
    // The default is the bullet: a paragraph whose list or level was not defined gets one. A level
    // that is defined starts at 0, decimal, until \levelnfc says otherwise.
    int Formato = 23;
};

// One of the three texts the reading writes into, with its place in an
// open table.
struct lrtf_Alvo
{
    QTextDocument *Documento = nullptr;
    QTextCursor Cursor;
    // A \par was read: the next paragraph begins at the next text.
    bool ParagrafoPendente = false;
    // Null outside a table. The table belongs to the document; this is just a pointer to the one
    // being filled.
    QTextTable *Tabela = nullptr;
    int Linha = 0;
    int Coluna = 0;
    // Set by \row. The next row is added when something is written in it, so the last \row leaves
    // no empty row behind.
    bool LinhaTerminada = false;
    // Not cleared by \row, so a row without its own \trowd keeps the cells of the one before.
    QList<int> Celulas;   // right edges (\cellx, twips) of the row being defined
    // Bookmark names read and not yet placed; the next text written in this target carries them.
    QStringList MarcadoresPendentes;
    // The QTextLists made so far, by list and level, as their object index.
    QHash<qint64, int> Listas;
    // A \page was read: the next paragraph starts a new page.
    bool QuebraPendente = false;
    // The number of the block that got the page break. FormatarBloco rebuilds a block's format on
    // each write and needs this to set the break again. -1 is no block.
    int BlocoComQuebra = -1;
};

// What a group can change. AbrirGrupo copies it and FecharGrupo drops the copy, so a value set
// inside a group ends with it. The fields that say what this very group opened are cleared in the
// copy, since each must act once, when its own group closes.
struct lrtf_Estado
{
    lrtf_Destino Destino = lrtf_Destino::Texto;
    int Alvo = 0;   // 0 body, 1 header, 2 footer, 3 and 4 the first page's
    QTextCharFormat Caractere;
    QTextBlockFormat Paragrafo;
    bool EmTabela = false;
    QTextOption::TabType ProximaTabulacao = QTextOption::LeftTab;
    int BytesPorUnicode = 1;
    // This and the two below are places in FCampos, with -1 for none. CampoAberto is not
    // inherited; the other two are, so nested groups still feed the same field.
    int CampoAberto = -1;      // the field this group opened
    int CampoResultado = -1;   // the field whose result this group shows
    int CampoInstrucao = -1;
    bool AbriuImagem = false;
    bool AbriuMarcador = false;
    int Fonte = 0;             // the font being named in the font table
    // A \* was read: if the next control word is unknown, the group is skipped.
    bool Asterisco = false;
    // The paragraph's list: \ls (above zero), or the older numbering
    // (below zero, minus one less its format); and its level (\ilvl).
    int Lista = 0;
    // Counts from 0, as \ilvl does, up to 8.
    int NivelLista = 0;
    bool AbriuNumeracao = false;
};

// One \field. The instruction is gathered first and worked out later into either a page value or
// an address; the result's text takes its format from those.
struct lrtf_Campo
{
    TCampoPagina Pagina = TCampoPagina::Nenhum;
    QString Endereco;
    QString Instrucao;
    bool TemResultado = false;
    // Keeps InterpretarCampo from working twice, as it is called at the result and again when the
    // field closes.
    bool Interpretado = false;
};

struct lrtf_Imagem
{
    QByteArray Dados;
    QString Tipo;   // png, jpeg, dib, meta, outro
    int Largura = 0, Altura = 0;               // \picw, \pich
    int LarguraMeta = 0, AlturaMeta = 0;       // \picwgoal, \pichgoal (twips)
    int EscalaX = 100, EscalaY = 100;
    // The first digit of a byte whose second has not come yet, or -1.
    int NibblePendente = -1;
};

// Answers -1 for what is not a hex digit, which lets the caller skip blanks and line ends in
// picture data.
int lrtf_Hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A device-independent bitmap with the file header that QImage expects.
QImage lrtf_ImagemDIB(const QByteArray &dados)
{
    // 40 bytes is the usual bitmap header. The fields read below all lie inside it, so no index
    // passes the end.
    if (dados.size() < 40)
        return {};
    const auto le32 = [&](int pos) {
        return quint32(uchar(dados[pos])) | quint32(uchar(dados[pos + 1])) << 8 |
               quint32(uchar(dados[pos + 2])) << 16 | quint32(uchar(dados[pos + 3])) << 24;
    };
    const quint32 tamanhoCabecalho = le32(0);
    const int bits = uchar(dados[14]) | uchar(dados[15]) << 8;
    // The count of palette colours at offset 32. Zero means the full palette for up to 8 bits: 1
    // bit gives 2 colours and 8 bits give 256.
    quint32 cores = le32(32);
    if (cores == 0 && bits <= 8)
        cores = 1u << bits;
    // Limits both numbers before they enter the sum below, which then cannot overflow.
    if (tamanhoCabecalho > 1024 || cores > 256)
        return {};
    // Where the pixels start: 14 bytes of file header, the bitmap header and 4 bytes per palette
    // colour. A 24-bit picture gives 14 + 40 = 54, and an 8-bit one 14 + 40 + 1024 = 1078.
    const quint32 inicio = 14 + tamanhoCabecalho + cores * 4;
    QByteArray arquivo("BM");
    const quint32 tamanho = 14 + quint32(dados.size());
    // Size, reserved zero and start of the pixels, least significant byte first. With "BM" they
    // make the 14 bytes counted above.
    for (quint32 v : {tamanho, 0u, inicio})
        for (int i = 0; i < 4; ++i)
            arquivo.append(char((v >> (8 * i)) & 0xFF));
    arquivo.append(dados);
    return QImage::fromData(arquivo, "BMP");
}

// A grey box for what cannot be shown (metafiles, unknown pictures).
QImage lrtf_ImagemSubstituta(int largura, int altura)
{
    // The limits keep a wild size from the text from asking for a huge image, or for one with no
    // pixels.
    QImage imagem(std::clamp(largura, 8, 2000), std::clamp(altura, 8, 2000), QImage::Format_RGB32);
    imagem.fill(QColor(0xD0, 0xD0, 0xD0));
    QPainter pintor(&imagem);
    pintor.setPen(QColor(0x80, 0x80, 0x80));
    // One less on the right and bottom, because drawRect draws those lines just outside the
    // rectangle's width and height.
    pintor.drawRect(imagem.rect().adjusted(0, 0, -1, -1));
    return imagem;
}

// Serves one reading: Ler moves the document out at its end. The input is held by reference and
// must live as long as the reader does.
class lrtf_Leitor
{
public:
    explicit lrtf_Leitor(const QByteArray &rtf) : FRtf(rtf)
    {
        FAlvos[0].Documento = &FDocumento.Corpo();
        FAlvos[1].Documento = &FDocumento.Cabecalho();
        FAlvos[2].Documento = &FDocumento.Rodape();
        FAlvos[3].Documento = &FDocumento.CabecalhoPrimeira();
        FAlvos[4].Documento = &FDocumento.RodapePrimeira();
        // The texts are written as one edit: no undo steps, and no line
        // laid out per paragraph to keep the cursor's column.
        for (auto &alvo : FAlvos) {
            alvo.Documento->setUndoRedoEnabled(false);
            alvo.Cursor = QTextCursor(alvo.Documento);
            alvo.Cursor.beginEditBlock();
        }
    }

    TDocumentoRico Ler();

private:
    void AbrirGrupo();
    void FecharGrupo();
    void PalavraControle(const QByteArray &palavra, bool temParametro, int parametro);
    bool Destino(const QByteArray &palavra);
    void Caractere(QChar c);
    void Byte(uchar byte);
    void Descarregar();
    void InserirTexto(const QString &texto, const QTextCharFormat &formato);
    void PrepararParagrafo(lrtf_Alvo &alvo);
    void FormatarBloco(lrtf_Alvo &alvo, const lrtf_Estado &estado);
    QTextList *ListaDoParagrafo(lrtf_Alvo &alvo, const lrtf_Estado &estado);
    void DefinicaoLista(const QByteArray &palavra, int valor);
    void NumeracaoAntiga(const QByteArray &palavra, int valor);
    void QuebraDePagina();
    void FimParagrafo();
    void GarantirTabela(lrtf_Alvo &alvo);
    void LimitarParagrafos(const lrtf_Alvo &alvo);
    void FecharTabela(lrtf_Alvo &alvo);
    void FimCelula();
    void FimLinha();
    void InserirImagem();
    void InterpretarCampo(lrtf_Campo &campo);
    QTextCharFormat FormatoAtual() const;
    QTextCharFormat FormatoInicial() const;
    // A reference into FPilha, good until a group opens or closes.
    lrtf_Estado &Estado() { return FPilha.last(); }
    lrtf_Alvo &Alvo() { return FAlvos[FPilha.last().Alvo]; }

    const QByteArray &FRtf;
    qsizetype FPos = 0;
    TDocumentoRico FDocumento;
    std::array<lrtf_Alvo, 5> FAlvos;
    QList<lrtf_Estado> FPilha;
    QHash<int, QString> FFontes;
    QList<QColor> FCores;
    QColor FCorLida;
    bool FCorDefinida = false;
    QString FNomeFonte;
    // Set by \deff. It is looked up in FFontes when a format starts afresh, not when \deff is
    // read, so it may come before the font table.
    int FFontePadrao = 0;
    QList<lrtf_Campo> FCampos;
    lrtf_Imagem FImagem;
    QString FMarcador;
    int FPularUnicode = 0;
    int FImagens = 0;
    // The lists' definitions by \listid, what each \ls stands for, and the
    // definition or override being read.
    QHash<int, QList<lrtf_NivelLista>> FListas;
    // From \ls to \listid. An \ls not found here is used as the \listid itself.
    QHash<int, int> FSobreposicoes;
    QList<lrtf_NivelLista> FNiveisLidos;
    bool FEmSobreposicao = false;
    int FIdSobreposicao = 0;
    lrtf_NivelLista FNumeracaoAntiga;
    int FNivelAntigo = 0;
    // Text read but not yet written, and the format it was read in.
    QString FPendente;
    QTextCharFormat FFormatoPendente;
    // The target the pending text belongs to. InserirTexto writes there, so code that calls it
    // without pending text must set this first.
    int FAlvoPendente = 0;
};

TDocumentoRico lrtf_Leitor::Ler()
{
    const qsizetype tamanho = FRtf.size();
    while (FPos < tamanho && QChar(FRtf[FPos]).isSpace())
        ++FPos;
    // Blanks may come before the first brace, nothing else.
    if (!FRtf.mid(FPos, 5).startsWith("{\\rtf"))
        throw ETextoRicoInvalido(QStringLiteral("O texto não está no formato RTF."));
    bool terminou = false;
    // Ends at the brace that closes the first group; what follows it is not read.
    while (FPos < tamanho && !terminou) {
        const char c = FRtf[FPos++];
        if (c == '{') {
            AbrirGrupo();
        } else if (c == '}') {
            FecharGrupo();
            terminou = FPilha.isEmpty();
        } else if (c == '\\') {
            if (FPos >= tamanho)
                break;
            const char s = FRtf[FPos];
            // The cast to uchar matters: isalpha and isdigit are not defined for negative values,
            // which a signed char gives above 0x7F.
            if (std::isalpha(uchar(s))) {
                const qsizetype inicio = FPos;
                while (FPos < tamanho && std::isalpha(uchar(FRtf[FPos])) && FPos - inicio < 32)
                    ++FPos;
                const QByteArray palavra = FRtf.mid(inicio, FPos - inicio);
                bool negativo = false;
                if (FPos < tamanho && FRtf[FPos] == '-') {
                    negativo = true;
                    ++FPos;
                }
                bool temParametro = false;
                qint64 valor = 0;
                int digitos = 0;
                while (FPos < tamanho && std::isdigit(uchar(FRtf[FPos]))) {
                    // Digits after the tenth are consumed but not added, so the sum stays far
                    // within 64 bits and no digit is left over to be read as text.
                    if (digitos++ < 10)
                        valor = valor * 10 + (FRtf[FPos] - '0');
                    temParametro = true;
                    ++FPos;
                }
                // One blank after a control word belongs to it; a second one is text. "\b  x"
                // gives " x".
                if (FPos < tamanho && FRtf[FPos] == ' ')
                    ++FPos;
                // Brings the value into the range of an int before the cast.
                valor = std::clamp<qint64>(negativo ? -valor : valor, -2000000000, 2000000000);
                PalavraControle(palavra, temParametro, int(valor));
            } else {
                ++FPos;
                if (s == '\'') {
                    // Both digits must be there: \'e9 gives byte 0xE9. With a bad digit just the
                    // \' is dropped and reading goes on from there.
                    const int alto = FPos < tamanho ? lrtf_Hex(FRtf[FPos]) : -1;
                    const int baixo = FPos + 1 < tamanho ? lrtf_Hex(FRtf[FPos + 1]) : -1;
                    if (alto >= 0 && baixo >= 0) {
                        FPos += 2;
                        Byte(uchar(alto * 16 + baixo));
                    }
                } else if (s == '*') {
                    // Remembered for the next control word, which is the one that says what the
                    // group is.
                    if (!FPilha.isEmpty())
                        Estado().Asterisco = true;
                } else if (s == '\\' || s == '{' || s == '}') {
                    Byte(uchar(s));
                } else if (s == '~') {
                    Caractere(QChar(0x00A0));
                } else if (s == '_') {
                    Caractere(QChar('-'));
                } else if (s == '\n' || s == '\r') {
                    // A backslash at the end of a line is another way to write \par.
                    PalavraControle("par", false, 0);
                }
            }
        } else if (c == '\r' || c == '\n') {
            // Bare line ends just wrap the source and are not text.
            continue;
        } else {
            Byte(uchar(c));
        }
    }
    // Also reached when the input stops inside a control word or after a lone backslash.
    if (!terminou)
        throw ETextoRicoInvalido(QStringLiteral("O texto RTF está incompleto: faltam chaves de fechamento."));
    // Ends the edit the constructor began in each of the five texts. Undo comes back on after
    // that, so the reading itself cannot be undone.
    for (auto &alvo : FAlvos) {
        if (alvo.Tabela)
            FecharTabela(alvo);
        alvo.Cursor.endEditBlock();
        alvo.Documento->setUndoRedoEnabled(true);
    }
    return std::move(FDocumento);
}

void lrtf_Leitor::AbrirGrupo()
{
    // The text so far belongs to the state now on top, so it is written before a copy covers it.
    Descarregar();
    FPularUnicode = 0;
    if (FPilha.size() >= TLeitorRTF::LimiteGrupos)
        throw ETextoRicoInvalido(QStringLiteral("O texto RTF tem grupos aninhados demais."));
    // The outermost group starts from the initial format. The fonts are not known yet at that
    // point, so it takes the default family of FontePadraoRica.
    if (FPilha.isEmpty()) {
        FPilha.append(lrtf_Estado());
        Estado().Caractere = FormatoInicial();
        return;
    }
    lrtf_Estado novo = FPilha.last();
    // These say what a group itself opened. Inherited, they would make a nested group insert the
    // picture or end the field a second time.
    novo.CampoAberto = -1;
    novo.AbriuImagem = false;
    novo.AbriuMarcador = false;
    novo.Asterisco = false;
    novo.AbriuNumeracao = false;
    FPilha.append(novo);
}

void lrtf_Leitor::FecharGrupo()
{
    // Written before the state is taken off, while its paragraph format and table flag are still
    // on top.
    Descarregar();
    FPularUnicode = 0;
    if (FPilha.isEmpty())
        throw ETextoRicoInvalido(QStringLiteral("O texto RTF tem chaves de fechamento a mais."));
    const lrtf_Estado saindo = FPilha.takeLast();
    if (saindo.AbriuImagem)
        InserirImagem();
    // The older numbering was read in a group of its own but speaks of the paragraph around it. It
    // gives way to an \ls, which is above zero. Decimal, format 0, is stored as -1 and the bullet,
    // 23, as -24.
    if (saindo.AbriuNumeracao && !FPilha.isEmpty() && Estado().Lista <= 0) {
        Estado().Lista = -1 - FNumeracaoAntiga.Formato;
        Estado().NivelLista = FNivelAntigo;
    }
    // The name waits in the target where it was read and goes to the next text written there.
    if (saindo.AbriuMarcador && !FPilha.isEmpty()) {
        const QString nome = FMarcador.trimmed();
        if (!nome.isEmpty())
            FAlvos[saindo.Alvo].MarcadoresPendentes.append(nome);
    }
    if (saindo.CampoAberto >= 0 && !FPilha.isEmpty()) {
        // A page field stored without its value still shows one.
        lrtf_Campo &campo = FCampos[saindo.CampoAberto];
        // Needed here for a field without a \fldrslt group, whose instruction nobody has worked
        // out yet.
        InterpretarCampo(campo);
        if (!campo.TemResultado && campo.Pagina != TCampoPagina::Nenhum) {
            QTextCharFormat formato = FormatoAtual();
            formato.setProperty(PropriedadeCampoPagina, int(campo.Pagina));
            // InserirTexto writes to FAlvoPendente, which may still name the target of earlier
            // text.
            FAlvoPendente = Estado().Alvo;
            InserirTexto(QStringLiteral("1"), formato);
        }
    }
}

QTextCharFormat lrtf_Leitor::FormatoInicial() const
{
    QTextCharFormat formato;
    // The family \deff names if the font table has it, otherwise the default one.
    formato.setFontFamilies({FFontes.value(FFontePadrao, FontePadraoRica().family())});
    formato.setFontPointSize(12);
    return formato;
}

// The field's link or page value is laid over the group's format on each call and not stored in
// the state, so a \plain inside the result cannot lose it.
QTextCharFormat lrtf_Leitor::FormatoAtual() const
{
    const lrtf_Estado &estado = FPilha.last();
    QTextCharFormat formato = estado.Caractere;
    if (estado.CampoResultado >= 0) {
        const lrtf_Campo &campo = FCampos[estado.CampoResultado];
        if (!campo.Endereco.isEmpty()) {
            formato.setAnchor(true);
            formato.setAnchorHref(campo.Endereco);
        }
        if (campo.Pagina != TCampoPagina::Nenhum)
            formato.setProperty(PropriedadeCampoPagina, int(campo.Pagina));
    }
    return formato;
}

void lrtf_Leitor::InterpretarCampo(lrtf_Campo &campo)
{
    if (campo.Interpretado)
        return;
    campo.Interpretado = true;
    const QString instrucao = campo.Instrucao.trimmed();
    // The first word decides and its case does not matter: "page \* MERGEFORMAT" is PAGE.
    const QString tipo = instrucao.section(QLatin1Char(' '), 0, 0).toUpper();
    if (tipo == QLatin1String("PAGE"))
        campo.Pagina = TCampoPagina::Pagina;
    else if (tipo == QLatin1String("NUMPAGES") || tipo == QLatin1String("SECTIONPAGES"))
        campo.Pagina = TCampoPagina::TotalPaginas;
    else if (tipo == QLatin1String("NEXTPAGE"))
        campo.Pagina = TCampoPagina::ProximaPagina;
    else if (tipo == QLatin1String("PREVPAGE"))
        campo.Pagina = TCampoPagina::PaginaAnterior;
    else if (tipo == QLatin1String("HYPERLINK")) {
        // The target is what stands between the first two quotes, or the second word when there is
        // no such pair. HYPERLINK \l "cap1" gives cap1, and the \l turns it into "#cap1".
        const int aspas = instrucao.indexOf(QLatin1Char('"'));
        const int fim = aspas >= 0 ? instrucao.indexOf(QLatin1Char('"'), aspas + 1) : -1;
        const QString alvo = fim > aspas ? instrucao.mid(aspas + 1, fim - aspas - 1)
                                         : instrucao.section(QLatin1Char(' '), 1, 1);
        const bool local = instrucao.contains(QLatin1String("\\l"));
        campo.Endereco = local ? QLatin1Char('#') + alvo : alvo;
    }
}

// The destinations this reading understands; true when the word opened one.
bool lrtf_Leitor::Destino(const QByteArray &palavra)
{
    lrtf_Estado &estado = Estado();
    if (palavra == "fonttbl") {
        estado.Destino = lrtf_Destino::TabelaFontes;
    } else if (palavra == "colortbl") {
        // An entry starts black and undefined. It counts as a colour once a component is named.
        estado.Destino = lrtf_Destino::TabelaCores;
        FCorDefinida = false;
        FCorLida = QColor(0, 0, 0);
    } else if (palavra == "pict") {
        estado.Destino = lrtf_Destino::Imagem;
        // The picture goes into the text when this group closes; until then FImagem gathers its
        // description and data.
        estado.AbriuImagem = true;
        FImagem = lrtf_Imagem();
    } else if (palavra == "header" || palavra == "headerr" || palavra == "headerl") {
        estado.Destino = lrtf_Destino::Texto;
        estado.Alvo = 1;
    } else if (palavra == "footer" || palavra == "footerr" || palavra == "footerl") {
        estado.Destino = lrtf_Destino::Texto;
        estado.Alvo = 2;
    } else if (palavra == "headerf") {
        estado.Destino = lrtf_Destino::Texto;
        estado.Alvo = 3;
    } else if (palavra == "footerf") {
        estado.Destino = lrtf_Destino::Texto;
        estado.Alvo = 4;
    } else if (palavra == "field") {
        FCampos.append(lrtf_Campo());
        estado.CampoAberto = int(FCampos.size()) - 1;
    } else if (palavra == "fldinst") {
        estado.Destino = lrtf_Destino::InstrucaoCampo;
        // The field was opened by the group just outside, as in {\field{\*\fldinst ...}{\fldrslt
        // ...}}, so it is looked up one place below the top.
        estado.CampoInstrucao = FPilha.size() >= 2 ? FPilha[FPilha.size() - 2].CampoAberto : -1;
    } else if (palavra == "fldrslt") {
        const int campo = FPilha.size() >= 2 ? FPilha[FPilha.size() - 2].CampoAberto : -1;
        if (campo >= 0) {
            // Worked out before the result's first character, since FormatoAtual puts the address
            // or page value on the text as it is read.
            InterpretarCampo(FCampos[campo]);
            estado.CampoResultado = campo;
        }
    } else if (palavra == "bkmkstart") {
        estado.Destino = lrtf_Destino::Marcador;
        estado.AbriuMarcador = true;
        FMarcador.clear();
    } else if (palavra == "object") {
        estado.Destino = lrtf_Destino::Objeto;
    } else if (palavra == "result") {
        // An object's (or a metafile's) alternative, shown in its place.
        estado.Destino = lrtf_Destino::Texto;
    } else if (palavra == "listtable" || palavra == "listoverridetable") {
        estado.Destino = lrtf_Destino::Listas;
    } else if (palavra == "pn") {
        estado.Destino = lrtf_Destino::NumeracaoAntiga;
        estado.AbriuNumeracao = true;
        // Decimal at level 0 until a word of the group says something else.
        FNumeracaoAntiga = lrtf_NivelLista{0};
        FNivelAntigo = 0;
    } else if (palavra == "shppict") {
        // the picture of a drawing object: read as any picture
    } else if (palavra == "stylesheet" || palavra == "info" || palavra == "nonshppict" || palavra == "footnote" || palavra == "listtext" ||
               palavra == "revtbl" || palavra == "filetbl" ||
               palavra == "pntext" || palavra == "annotation" || palavra == "bkmkend" || palavra == "xe" ||
               palavra == "tc" || palavra == "objdata" || palavra == "datafield" || palavra == "themedata") {
        // Content that is not body text, or that repeats what is kept another way: \listtext and
        // \pntext spell out numbers the QTextList makes itself, and \nonshppict holds a second
        // copy of a picture.
        estado.Destino = lrtf_Destino::Ignorar;
    } else {
        return false;
    }
    // Also for \shppict, whose group is left as it was: answering true keeps the \* before it from
    // having the picture skipped.
    return true;
}

// The order of the tests is the rule here: skipped replacements, ignored groups, words that open a
// destination, unknown \* groups, then the words of each special destination, and last those of
// plain text. A word handled further up does not reach the lines below.
void lrtf_Leitor::PalavraControle(const QByteArray &palavra, bool temParametro, int parametro)
{
    if (FPilha.isEmpty())
        return;
    if (FPularUnicode > 0 && palavra != "u") {
        --FPularUnicode;
        return;
    }
    lrtf_Estado &estado = Estado();
    const bool asterisco = estado.Asterisco;
    // Cleared at once, because \* speaks of just the word after it.
    estado.Asterisco = false;
    if (estado.Destino == lrtf_Destino::Ignorar)
        return;
    if (estado.Destino == lrtf_Destino::Objeto && palavra != "result")
        return;
    if (Destino(palavra))
        return;
    if (asterisco) {
        // A group this reading does not know, marked as safe to skip.
        estado.Destino = lrtf_Destino::Ignorar;
        return;
    }
    // A missing value counts as 1, and as "on" for switches: \b is on and \b0 is off.
    const int valor = temParametro ? parametro : 1;
    const bool ligado = !temParametro || parametro != 0;

    // Text and characters.
    if (palavra == "u") {
        // RTF writes the upper half as negative numbers: -10179 + 65536 = 55357, or 0xD83D, the
        // first half of a surrogate pair.
        Caractere(QChar(ushort(parametro < 0 ? parametro + 65536 : parametro)));
        FPularUnicode = estado.BytesPorUnicode;
        return;
    }
    if (palavra == "uc") {
        estado.BytesPorUnicode = std::clamp(valor, 0, 8);
        return;
    }
    if (estado.Destino == lrtf_Destino::Listas) {
        DefinicaoLista(palavra, valor);
        return;
    }
    if (estado.Destino == lrtf_Destino::NumeracaoAntiga) {
        NumeracaoAntiga(palavra, valor);
        return;
    }

    // The picture's description.
    if (estado.Destino == lrtf_Destino::Imagem) {
        if (palavra == "pngblip")
            FImagem.Tipo = QStringLiteral("png");
        else if (palavra == "jpegblip")
            FImagem.Tipo = QStringLiteral("jpeg");
        else if (palavra == "dibitmap")
            FImagem.Tipo = QStringLiteral("dib");
        else if (palavra == "wmetafile" || palavra == "emfblip" || palavra == "pmmetafile" || palavra == "macpict")
            FImagem.Tipo = QStringLiteral("meta");
        else if (palavra == "picw")
            FImagem.Largura = valor;
        else if (palavra == "pich")
            FImagem.Altura = valor;
        else if (palavra == "picwgoal")
            FImagem.LarguraMeta = valor;
        else if (palavra == "pichgoal")
            FImagem.AlturaMeta = valor;
        else if (palavra == "picscalex")
            FImagem.EscalaX = std::clamp(valor, 1, 1000);
        else if (palavra == "picscaley")
            FImagem.EscalaY = std::clamp(valor, 1, 1000);
        else if (palavra == "bin" && temParametro && parametro > 0) {
            // The bytes are taken straight from the input and FPos jumps over them, so a brace
            // among them does not open or close a group. A length past the end is cut to what is
            // left.
            const qsizetype quantos = std::min<qsizetype>(parametro, FRtf.size() - FPos);
            if (FImagem.Dados.size() + quantos > TLeitorRTF::LimiteImagem)
                throw ETextoRicoInvalido(QStringLiteral("O texto RTF tem uma imagem grande demais."));
            FImagem.Dados.append(FRtf.mid(FPos, quantos));
            FPos += quantos;
        }
        return;
    }
    if (palavra == "bin") {
        // Binary data outside a picture is skipped.
        if (temParametro && parametro > 0)
            FPos += std::min<qsizetype>(parametro, FRtf.size() - FPos);
        return;
    }

    // The tables of fonts and colours.
    if (estado.Destino == lrtf_Destino::TabelaFontes) {
        // Other words about a font are passed over. The name follows as bytes, and the ';' that
        // ends it files it under this number.
        if (palavra == "f") {
            estado.Fonte = valor;
            FNomeFonte.clear();
        }
        return;
    }
    if (estado.Destino == lrtf_Destino::TabelaCores) {
        const int componente = std::clamp(valor, 0, 255);
        if (palavra == "red")
            FCorLida.setRed(componente);
        else if (palavra == "green")
            FCorLida.setGreen(componente);
        else if (palavra == "blue")
            FCorLida.setBlue(componente);
        else
            return;
        FCorDefinida = true;
        return;
    }
    // Words about paragraphs and characters mean nothing in a field's instruction or a bookmark.
    if (estado.Destino != lrtf_Destino::Texto)
        return;

    // From here on words change formats or positions, so text read before them is written first,
    // under the old state.
    Descarregar();
    QTextCharFormat &car = estado.Caractere;
    QTextBlockFormat &par = estado.Paragrafo;
    TPaginaRica &pagina = FDocumento.Pagina;
    const int medida = std::clamp(valor, -31680, 31680);   // up to 22 inches, in twips

    // Document and page.
    if (palavra == "deff") {
        FFontePadrao = valor;
    } else if (palavra == "paperw" || palavra == "pgwsxn") {
        // Between one and 22 inches. The section's own words write to the same page, so the last
        // one read holds.
        pagina.Largura = std::clamp(valor, 1440, 31680);
    } else if (palavra == "paperh" || palavra == "pghsxn") {
        pagina.Altura = std::clamp(valor, 1440, 31680);
    } else if (palavra == "margl" || palavra == "marglsxn") {
        pagina.MargemEsquerda = std::clamp(valor, 0, 15840);
    } else if (palavra == "margr" || palavra == "margrsxn") {
        pagina.MargemDireita = std::clamp(valor, 0, 15840);
    } else if (palavra == "margt" || palavra == "margtsxn") {
        pagina.MargemSuperior = std::clamp(valor, 0, 15840);
    } else if (palavra == "margb" || palavra == "margbsxn") {
        pagina.MargemInferior = std::clamp(valor, 0, 15840);
    } else if (palavra == "titlepg") {
        FDocumento.PrimeiraPaginaPropria = ligado;
    } else if (palavra == "headery") {
        pagina.DistanciaCabecalho = std::clamp(valor, 0, 15840);
    } else if (palavra == "footery") {
        pagina.DistanciaRodape = std::clamp(valor, 0, 15840);
    }
    // Paragraphs.
    else if (palavra == "par") {
        FimParagrafo();
    } else if (palavra == "page") {
        QuebraDePagina();
    } else if (palavra == "pard") {
        // Starts the paragraph's description again. Table and list membership fall too, so a
        // paragraph in a cell has to say \intbl after its \pard.
        par = QTextBlockFormat();
        estado.EmTabela = false;
        estado.Lista = 0;
        estado.NivelLista = 0;
        estado.ProximaTabulacao = QTextOption::LeftTab;
    } else if (palavra == "ls") {
        // Kept from going below zero, because negative numbers stand for the older numbering.
        estado.Lista = std::max(0, valor);
    } else if (palavra == "ilvl") {
        estado.NivelLista = std::clamp(valor, 0, 8);
    } else if (palavra == "ql") {
        par.setAlignment(Qt::AlignLeft);
    } else if (palavra == "qc") {
        par.setAlignment(Qt::AlignHCenter);
    } else if (palavra == "qr") {
        par.setAlignment(Qt::AlignRight);
    } else if (palavra == "qj") {
        par.setAlignment(Qt::AlignJustify);
    } else if (palavra == "li") {
        par.setLeftMargin(TwipsParaPixels(medida));
    } else if (palavra == "ri") {
        par.setRightMargin(TwipsParaPixels(medida));
    } else if (palavra == "fi") {
        par.setTextIndent(TwipsParaPixels(medida));
    } else if (palavra == "sb") {
        par.setTopMargin(TwipsParaPixels(std::max(0, medida)));
    } else if (palavra == "sa") {
        par.setBottomMargin(TwipsParaPixels(std::max(0, medida)));
    } else if (palavra == "tqr") {
        estado.ProximaTabulacao = QTextOption::RightTab;
    } else if (palavra == "tqc") {
        estado.ProximaTabulacao = QTextOption::CenterTab;
    } else if (palavra == "tqdec") {
        estado.ProximaTabulacao = QTextOption::DelimiterTab;
    } else if (palavra == "tx") {
        QList<QTextOption::Tab> tabulacoes = par.tabPositions();
        // At most 64 stops are kept. The kind goes back to left below, since \tqr and its like
        // hold for one \tx.
        if (tabulacoes.size() < 64)
            tabulacoes.append(QTextOption::Tab(TwipsParaPixels(std::max(0, medida)), estado.ProximaTabulacao));
        par.setTabPositions(tabulacoes);
        estado.ProximaTabulacao = QTextOption::LeftTab;
    }
    // Tables.
    else if (palavra == "intbl") {
        estado.EmTabela = true;
    } else if (palavra == "trowd") {
        Alvo().Celulas.clear();
    } else if (palavra == "cellx") {
        // The value is the cell's right edge. GarantirTabela turns the edges into widths.
        if (Alvo().Celulas.size() < 63)
            Alvo().Celulas.append(std::clamp(valor, 0, 31680));
    } else if (palavra == "cell") {
        FimCelula();
    } else if (palavra == "row") {
        FimLinha();
    } else if (palavra == "nestcell") {
        // Tables inside cells are flattened into the outer cell's text, with a tab after each cell
        // and a line break after each row.
        Caractere(QLatin1Char('\t'));
    } else if (palavra == "nestrow") {
        Caractere(QChar::LineSeparator);
    }
    // Special characters.
    else if (palavra == "line") {
        Caractere(QChar::LineSeparator);
    } else if (palavra == "tab") {
        Caractere(QLatin1Char('\t'));
    } else if (palavra == "emdash") {
        Caractere(QChar(0x2014));
    } else if (palavra == "endash") {
        Caractere(QChar(0x2013));
    } else if (palavra == "bullet") {
        Caractere(QChar(0x2022));
    } else if (palavra == "lquote") {
        Caractere(QChar(0x2018));
    } else if (palavra == "rquote") {
        Caractere(QChar(0x2019));
    } else if (palavra == "ldblquote") {
        Caractere(QChar(0x201C));
    } else if (palavra == "rdblquote") {
        Caractere(QChar(0x201D));
    }
    // Characters.
    else if (palavra == "plain") {
        car = FormatoInicial();
    } else if (palavra == "b") {
        car.setFontWeight(ligado ? QFont::Bold : QFont::Normal);
    } else if (palavra == "i") {
        car.setFontItalic(ligado);
    } else if (palavra == "ul") {
        car.setFontUnderline(ligado);
    } else if (palavra == "ulnone") {
        car.setFontUnderline(false);
    } else if (palavra == "strike") {
        car.setFontStrikeOut(ligado);
    } else if (palavra == "f") {
        // A number the font table lacks leaves the family as it was.
        if (FFontes.contains(valor))
            car.setFontFamilies({FFontes.value(valor)});
    } else if (palavra == "fs") {
        // Half points: \fs24 is 12 pt. The limits give sizes from 1 to 1638 pt.
        car.setFontPointSize(std::clamp(valor, 2, 3276) / 2.0);
    } else if (palavra == "cf") {
        // Colour 0, a number outside the table and an entry without components all mean the
        // automatic colour, so the colour is cleared rather than set.
        if (valor > 0 && valor < FCores.size() && FCores.at(valor).isValid())
            car.setForeground(FCores.at(valor));
        else
            car.clearForeground();
    } else if (palavra == "cb" || palavra == "highlight" || palavra == "chcbpat") {
        if (valor > 0 && valor < FCores.size() && FCores.at(valor).isValid())
            car.setBackground(FCores.at(valor));
        else
            car.clearBackground();
    } else if (palavra == "super") {
        car.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    } else if (palavra == "sub") {
        car.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    } else if (palavra == "nosupersub") {
        car.setVerticalAlignment(QTextCharFormat::AlignNormal);
    } else if (palavra == "protect") {
        if (ligado)
            car.setProperty(PropriedadeProtegido, true);
        else
            car.clearProperty(PropriedadeProtegido);
    }
}

void lrtf_Leitor::Byte(uchar byte)
{
    if (FPilha.isEmpty())
        return;
    if (FPularUnicode > 0) {
        --FPularUnicode;
        return;
    }
    lrtf_Estado &estado = Estado();
    estado.Asterisco = false;
    switch (estado.Destino) {
    case lrtf_Destino::Imagem: {
        const int nibble = lrtf_Hex(char(byte));
        // Line ends are removed earlier; this passes over blanks and other characters among the
        // digits.
        if (nibble < 0)
            return;
        if (FImagem.NibblePendente < 0) {
            FImagem.NibblePendente = nibble;
            return;
        }
        // Checked before the byte is added, so the data does not grow beyond the limit.
        if (FImagem.Dados.size() >= TLeitorRTF::LimiteImagem)
            throw ETextoRicoInvalido(QStringLiteral("O texto RTF tem uma imagem grande demais."));
        FImagem.Dados.append(char(FImagem.NibblePendente * 16 + nibble));
        FImagem.NibblePendente = -1;
        return;
    }
    case lrtf_Destino::TabelaFontes:
        // The ';' files the name under the number \f gave; a number given twice keeps the later
        // name.
        if (byte == ';') {
            FFontes.insert(estado.Fonte, FNomeFonte.trimmed());
            FNomeFonte.clear();
        } else if (FNomeFonte.size() < 256) {
            FNomeFonte.append(lrtf_TabelaWin1252()[byte]);
        }
        return;
    case lrtf_Destino::TabelaCores:
        if (byte == ';') {
            // An entry with no component is stored as an invalid colour, so the numbers stay in
            // step: ";\red255\green0\blue0;" makes 0 automatic and 1 red.
            FCores.append(FCorDefinida ? FCorLida : QColor());
            FCorDefinida = false;
            FCorLida = QColor(0, 0, 0);
        }
        return;
    default:
        Caractere(lrtf_TabelaWin1252()[byte]);
    }
}

void lrtf_Leitor::Caractere(QChar c)
{
    if (FPilha.isEmpty())
        return;
    lrtf_Estado &estado = Estado();
    switch (estado.Destino) {
    case lrtf_Destino::Texto: {
        // Raw control characters are not text in RTF, and the characters
        // that stand for paragraphs and pictures in a QTextDocument come
        // only from their control words.
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c == QChar::ObjectReplacementCharacter ||
            c == QChar::ParagraphSeparator)
            return;
        const QTextCharFormat formato = FormatoAtual();
        // Pending text has one format and one target. As long as both stay the same, characters
        // gather and go into the document in a single insertion.
        if (!FPendente.isEmpty() && (FAlvoPendente != estado.Alvo || formato != FFormatoPendente))
            Descarregar();
        if (FPendente.isEmpty()) {
            FFormatoPendente = formato;
            FAlvoPendente = estado.Alvo;
        }
        FPendente.append(c);
        // Tells FecharGrupo that the field shows a value and needs no "1" put in its place.
        if (estado.CampoResultado >= 0)
            FCampos[estado.CampoResultado].TemResultado = true;
        return;
    }
    case lrtf_Destino::InstrucaoCampo:
        // A field without a group to own it, or an instruction past 4096 characters, takes no more
        // text.
        if (estado.CampoInstrucao >= 0 && FCampos[estado.CampoInstrucao].Instrucao.size() < 4096)
            FCampos[estado.CampoInstrucao].Instrucao.append(c);
        return;
    case lrtf_Destino::Marcador:
        if (FMarcador.size() < 256)
            FMarcador.append(c);
        return;
    default:
        return;
    }
}

void lrtf_Leitor::Descarregar()
{
    if (FPendente.isEmpty())
        return;
    const QString texto = FPendente;
    // Emptied before the insertion, so the same text cannot be written twice.
    FPendente.clear();
    InserirTexto(texto, FFormatoPendente);
}

void lrtf_Leitor::InserirTexto(const QString &texto, const QTextCharFormat &formatoTexto)
{
    lrtf_Alvo &alvo = FAlvos[FAlvoPendente];
    // Comes before the insertion, because it may begin a block, a table or a row and so move the
    // cursor.
    PrepararParagrafo(alvo);
    QTextCharFormat formato = formatoTexto;
    if (!alvo.MarcadoresPendentes.isEmpty()) {
        // The names go on the first text after the bookmarks and are then forgotten, so later text
        // does not repeat them.
        formato.setAnchorNames(alvo.MarcadoresPendentes);
        alvo.MarcadoresPendentes.clear();
    }
    alvo.Cursor.insertText(texto, formato);
    // Repeated with each piece of text: the paragraph's words may come after its first characters,
    // and the last state seen holds.
    if (!FPilha.isEmpty())
        FormatarBloco(alvo, FPilha.last());
}

// Before anything is written: the paragraph a \par left pending begins, and
// the text enters or leaves a table as its paragraph says.
void lrtf_Leitor::PrepararParagrafo(lrtf_Alvo &alvo)
{
    const bool emTabela = FPilha.isEmpty() ? false : FPilha.last().EmTabela;
    // The table is settled before the pending paragraph, because creating or closing one, or
    // starting a row, already gives a fresh block and clears the mark. The other way round an
    // empty paragraph would be left over.
    if (emTabela) {
        GarantirTabela(alvo);
    } else if (alvo.Tabela) {
        FecharTabela(alvo);
    }
    if (alvo.ParagrafoPendente) {
        alvo.Cursor.insertBlock();
        alvo.ParagrafoPendente = false;
    }
    LimitarParagrafos(alvo);
    if (alvo.QuebraPendente) {
        // The break is tied to the block the cursor stands in now that the new paragraph has
        // begun.
        alvo.BlocoComQuebra = alvo.Cursor.block().blockNumber();
        alvo.QuebraPendente = false;
    }
}

// The paragraph's format, with the page break a \page asked for it, in
// the list its \ls or older numbering names (a new paragraph starts in the
// list of the one before it, and leaves it here when it has none).
void lrtf_Leitor::FormatarBloco(lrtf_Alvo &alvo, const lrtf_Estado &estado)
{
    QTextBlockFormat final = estado.Paragrafo;
    if (alvo.Cursor.block().blockNumber() == alvo.BlocoComQuebra)
        final.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // The format names the paragraph's list by its object index: without
    // one the paragraph leaves the list it was in.
    if (QTextList *lista = estado.Lista != 0 ? ListaDoParagrafo(alvo, estado) : nullptr) {
        final.setObjectIndex(lista->objectIndex());
        // The list's own indent places the item: the margins that other
        // editors write for readers without lists would add to it.
        final.setLeftMargin(0);
        final.setTextIndent(0);
    }
    alvo.Cursor.setBlockFormat(final);
}

// The QTextList of a paragraph's list and level, made at its first
// paragraph: its style from the level's numbering, its indent from the
// level. Paragraphs of one list and level share it, so numbering goes on
// across paragraphs between them, as in the source.
QTextList *lrtf_Leitor::ListaDoParagrafo(lrtf_Alvo &alvo, const lrtf_Estado &estado)
{
    // One number for list and level. Levels stay below 16, so no two pairs meet: list 2 at level 1
    // is 33 and list 3 at level 0 is 48.
    const qint64 chave = qint64(estado.Lista) * 16 + estado.NivelLista;
    const auto existente = alvo.Listas.constFind(chave);
    if (existente != alvo.Listas.constEnd()) {
        // The index may no longer lead to a list; in that case a new one is made below and takes
        // its place.
        if (auto *lista = qobject_cast<QTextList *>(alvo.Documento->object(*existente)))
            return lista;
    }
    if (alvo.Listas.size() >= 1000)
        return nullptr;
    lrtf_NivelLista nivel;
    if (estado.Lista < 0) {
        nivel.Formato = -1 - estado.Lista;
    } else {
        // \ls leads to a \listid and that to the levels. With neither known the list of levels is
        // empty and the bullet stays.
        const QList<lrtf_NivelLista> niveis = FListas.value(FSobreposicoes.value(estado.Lista, estado.Lista));
        if (estado.NivelLista < niveis.size())
            nivel = niveis.at(estado.NivelLista);
    }
    QTextListFormat formato;
    switch (nivel.Formato) {
    case 0:
        formato.setStyle(QTextListFormat::ListDecimal);
        break;
    case 1:
        formato.setStyle(QTextListFormat::ListUpperRoman);
        break;
    case 2:
        formato.setStyle(QTextListFormat::ListLowerRoman);
        break;
    case 3:
        formato.setStyle(QTextListFormat::ListUpperAlpha);
        break;
    case 4:
        formato.setStyle(QTextListFormat::ListLowerAlpha);
        break;
    default: {
        // Bullets (and what has no number): disc, circle, square by level.
        static const QTextListFormat::Style marcas[] = {QTextListFormat::ListDisc, QTextListFormat::ListCircle,
                                                        QTextListFormat::ListSquare};
        formato.setStyle(marcas[estado.NivelLista % 3]);
        break;
    }
    }
    // Qt counts indents from 1 and \ilvl from 0. EscritorRTF takes the one off again when it
    // writes.
    formato.setIndent(estado.NivelLista + 1);
    // Puts the cursor's block into the new list as well, so this paragraph is its first item.
    QTextList *lista = alvo.Cursor.createList(formato);
    alvo.Listas.insert(chave, lista->objectIndex());
    return lista;
}

// A control word in the tables of lists: the levels of a \list with the
// \listid that closes it, and each \listoverride's \listid and \ls.
void lrtf_Leitor::DefinicaoLista(const QByteArray &palavra, int valor)
{
    if (palavra == "list") {
        FNiveisLidos.clear();
        FEmSobreposicao = false;
    } else if (palavra == "listlevel") {
        // A list has at most nine levels, and later ones are dropped. Since \levelnfc writes to
        // the last level kept, each \listlevel must come before its own words.
        if (FNiveisLidos.size() < 9)
            FNiveisLidos.append(lrtf_NivelLista{0});
    } else if (palavra == "levelnfc" || palavra == "levelnfcn") {
        if (!FNiveisLidos.isEmpty())
            FNiveisLidos.last().Formato = std::clamp(valor, 0, 255);
    } else if (palavra == "listoverride") {
        FEmSobreposicao = true;
        FIdSobreposicao = 0;
    } else if (palavra == "listid") {
        // The same word serves both tables: inside an override it is held until \ls, and otherwise
        // it files the levels gathered since \list.
        if (FEmSobreposicao)
            FIdSobreposicao = valor;
        else if (FListas.size() < 1000)
            FListas.insert(valor, FNiveisLidos);
    } else if (palavra == "ls") {
        if (FEmSobreposicao && FSobreposicoes.size() < 1000)
            FSobreposicoes.insert(valor, FIdSobreposicao);
    }
}

// A control word of the older numbering: bullet or number and its level.
void lrtf_Leitor::NumeracaoAntiga(const QByteArray &palavra, int valor)
{
    if (palavra == "pnlvlblt") {
        FNumeracaoAntiga.Formato = 23;
        FNivelAntigo = 0;
    } else if (palavra == "pnlvlbody") {
        FNivelAntigo = 0;
    } else if (palavra == "pnlvl") {
        // \pnlvl counts from 1: \pnlvl2 gives level 1.
        FNivelAntigo = std::clamp(valor - 1, 0, 8);
    } else if (palavra == "pndec") {
        FNumeracaoAntiga.Formato = 0;
    } else if (palavra == "pnucrm") {
        FNumeracaoAntiga.Formato = 1;
    } else if (palavra == "pnlcrm") {
        FNumeracaoAntiga.Formato = 2;
    } else if (palavra == "pnucltr") {
        FNumeracaoAntiga.Formato = 3;
    } else if (palavra == "pnlcltr") {
        FNumeracaoAntiga.Formato = 4;
    }
}

// A \par ends a paragraph but does not begin the next. The new block comes with the next write, so
// a \par at the very end leaves no empty paragraph, while "a\par\par b" gives a, an empty one and
// b.
void lrtf_Leitor::FimParagrafo()
{
    lrtf_Alvo &alvo = Alvo();
    FAlvoPendente = Estado().Alvo;
    PrepararParagrafo(alvo);
    FormatarBloco(alvo, Estado());
    alvo.ParagrafoPendente = true;
}

void lrtf_Leitor::QuebraDePagina()
{
    lrtf_Alvo &alvo = Alvo();
    // A break in the middle of a paragraph ends it.
    if (!alvo.ParagrafoPendente && !alvo.Cursor.block().text().isEmpty())
        FimParagrafo();
    // Set after FimParagrafo, whose PrepararParagrafo would otherwise give the break to the
    // paragraph that is ending.
    alvo.QuebraPendente = true;
}

void lrtf_Leitor::GarantirTabela(lrtf_Alvo &alvo)
{
    // A cell may come without a row definition; the table then starts with one column.
    const int colunasDefinidas = std::max<int>(1, int(alvo.Celulas.size()));
    if (!alvo.Tabela) {
        QTextTableFormat formato;
        formato.setBorder(1);
        formato.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        formato.setBorderCollapse(true);
        formato.setCellPadding(4);
        formato.setCellSpacing(0);
        QList<QTextLength> larguras;
        int anterior = 0;
        for (int borda : alvo.Celulas) {
            // From edges to widths: edges at 1000 and 3000 give 1000 and 2000 twips. An edge not
            // beyond the one before gives 1, so no width is zero or negative.
            larguras.append(QTextLength(QTextLength::FixedLength, TwipsParaPixels(std::max(1, borda - anterior))));
            anterior = borda;
        }
        if (!larguras.isEmpty())
            formato.setColumnWidthConstraints(larguras);
        if (alvo.ParagrafoPendente)
            alvo.ParagrafoPendente = false;
        // The table starts with one row and takes its widths from the first row's definition.
        // Later rows can add columns but do not change those widths.
        alvo.Tabela = alvo.Cursor.insertTable(1, colunasDefinidas, formato);
        alvo.Linha = 0;
        alvo.Coluna = 0;
        alvo.LinhaTerminada = false;
        alvo.Cursor = alvo.Tabela->cellAt(0, 0).firstCursorPosition();
        return;
    }
    if (alvo.LinhaTerminada) {
        // Each row added costs a pass over the table's cells.
        if (alvo.Linha + 1 >= TLeitorRTF::LimiteLinhasTabela)
            throw ETextoRicoInvalido(QStringLiteral("O texto RTF tem uma tabela com linhas demais (mais de %L1).")
                                         .arg(TLeitorRTF::LimiteLinhasTabela));
        alvo.Tabela->appendRows(1);
        ++alvo.Linha;
        alvo.Coluna = 0;
        alvo.LinhaTerminada = false;
        alvo.ParagrafoPendente = false;
        // A row with more cells than the table has columns widens the whole table; one with fewer
        // leaves its last cells empty.
        if (colunasDefinidas > alvo.Tabela->columns())
            alvo.Tabela->appendColumns(colunasDefinidas - alvo.Tabela->columns());
        alvo.Cursor = alvo.Tabela->cellAt(alvo.Linha, 0).firstCursorPosition();
    }
    // More cells in a row than the table has columns: one more column, up
    // to the 63 a row can hold.
    if (alvo.Coluna >= alvo.Tabela->columns()) {
        if (alvo.Tabela->columns() < 63)
            alvo.Tabela->appendColumns(1);
        // Once there are 63 columns, further text goes to the end of the row's last cell.
        alvo.Coluna = alvo.Tabela->columns() - 1;
        alvo.Cursor = alvo.Tabela->cellAt(alvo.Linha, alvo.Coluna).lastCursorPosition();
    }
}

// Every paragraph and table cell costs memory while the text is read and
// laid out: a text with more of them than any document holds is refused.
void lrtf_Leitor::LimitarParagrafos(const lrtf_Alvo &alvo)
{
    // Cells count here as well, since each holds at least one block. It runs in PrepararParagrafo,
    // so text, \par, \cell and pictures all pass through it.
    if (alvo.Documento->blockCount() > TLeitorRTF::LimiteParagrafos)
        throw ETextoRicoInvalido(QStringLiteral("O texto RTF tem parágrafos demais (mais de %L1).")
                                     .arg(TLeitorRTF::LimiteParagrafos));
}

void lrtf_Leitor::FecharTabela(lrtf_Alvo &alvo)
{
    alvo.Tabela = nullptr;
    alvo.LinhaTerminada = false;
    alvo.ParagrafoPendente = false;
    // The end of the document is the block after the table, where the text goes on. It serves as
    // the next paragraph, which is why no \par stays pending.
    alvo.Cursor.movePosition(QTextCursor::End);
}

void lrtf_Leitor::FimCelula()
{
    lrtf_Alvo &alvo = Alvo();
    FAlvoPendente = Estado().Alvo;
    // A \cell implies the table even where its paragraph has no \intbl. PrepararParagrafo then
    // creates one if needed, so alvo.Tabela is set from here on.
    Estado().EmTabela = true;
    PrepararParagrafo(alvo);
    // Runs for an empty cell too, so its one paragraph still gets its alignment and margins.
    FormatarBloco(alvo, Estado());
    // The next cell is entered when something is written in it: the last
    // \cell of a row adds no column.
    ++alvo.Coluna;
    if (alvo.Coluna < alvo.Tabela->columns())
        alvo.Cursor = alvo.Tabela->cellAt(alvo.Linha, alvo.Coluna).firstCursorPosition();
}

void lrtf_Leitor::FimLinha()
{
    lrtf_Alvo &alvo = Alvo();
    if (!alvo.Tabela)
        return;
    // The row is closed here but not added to: PrepararParagrafo either starts the next one or
    // leaves the table.
    alvo.LinhaTerminada = true;
    alvo.ParagrafoPendente = false;
}

void lrtf_Leitor::InserirImagem()
{
    // The picture's group is already off the stack, so the state used below is that of the text
    // around it.
    if (FPilha.isEmpty())
        return;
    QImage imagem;
    if (FImagem.Tipo == QLatin1String("png") || FImagem.Tipo == QLatin1String("jpeg"))
        imagem = QImage::fromData(FImagem.Dados);
    else if (FImagem.Tipo == QLatin1String("dib"))
        imagem = lrtf_ImagemDIB(FImagem.Dados);
    // The size to show comes from the goal in twips, and 0 stands for not given. The picture's own
    // pixels fill the gap further down.
    double largura = FImagem.LarguraMeta > 0 ? TwipsParaPixels(FImagem.LarguraMeta) : 0;
    double altura = FImagem.AlturaMeta > 0 ? TwipsParaPixels(FImagem.AlturaMeta) : 0;
    if (imagem.isNull()) {
        // With neither a picture nor a goal the box is 96 pixels wide for a metafile, and
        // otherwise as wide as \picw says.
        if (largura <= 0)
            largura = FImagem.Tipo == QLatin1String("meta") ? 96 : std::clamp(FImagem.Largura, 8, 2000);
        if (altura <= 0)
            altura = FImagem.Tipo == QLatin1String("meta") ? 96 : std::clamp(FImagem.Altura, 8, 2000);
        imagem = lrtf_ImagemSubstituta(int(largura), int(altura));
    }
    if (largura <= 0)
        largura = imagem.width();
    if (altura <= 0)
        altura = imagem.height();
    // The scale is a percentage of the size found so far: 200 pixels at 50 give 100. The result
    // stays between 1 and 5000 pixels.
    largura = std::clamp(largura * FImagem.EscalaX / 100.0, 1.0, 5000.0);
    altura = std::clamp(altura * FImagem.EscalaY / 100.0, 1.0, 5000.0);

    const lrtf_Estado &estado = Estado();
    // A picture inside a group that shows no text, such as an object outside its \result, is
    // dropped.
    if (estado.Destino != lrtf_Destino::Texto)
        return;
    Descarregar();
    FAlvoPendente = estado.Alvo;
    lrtf_Alvo &alvo = Alvo();
    // The counter gives each picture a name of its own, so none replaces another among the
    // document's resources.
    const QString nome = QStringLiteral("rtf-imagem-%1").arg(++FImagens);
    alvo.Documento->addResource(QTextDocument::ImageResource, QUrl(nome), imagem);
    QTextImageFormat formato;
    // Merged first, so that the link and other properties of the surrounding text stay on the
    // picture; name and size are then set on top.
    formato.merge(FormatoAtual());
    formato.setName(nome);
    formato.setWidth(largura);
    formato.setHeight(altura);
    PrepararParagrafo(alvo);
    alvo.Cursor.insertImage(formato);
    FormatarBloco(alvo, estado);
}

} // namespace

TDocumentoRico TLeitorRTF::Ler(const QByteArray &rtf)
{
    lrtf_Leitor leitor(rtf);
    return leitor.Ler();
}

bool TLeitorRTF::EhRTF(const QByteArray &bytes)
{
    // Leading blanks are allowed, as in Ler. This looks at the start alone, and the text may still
    // prove incomplete when it is read.
    return bytes.trimmed().startsWith("{\\rtf");
}

bool TLeitorRTF::EhRTF(const QString &texto)
{
    return texto.trimmed().startsWith(QLatin1String("{\\rtf"));
}

TDocumentoRico LerTextoOuRTF(const QString &texto)
{
    if (TLeitorRTF::EhRTF(texto))
        return TLeitorRTF::Ler(ParaWin1252(texto));
    return TDocumentoRico::DeTextoSimples(texto);
}

void LerCorpoRTF(const QByteArray &rtf, QTextDocument &destino)
{
    // Read in full before the target is cleared: if the RTF is refused, the exception leaves
    // destino as it was.
    const TDocumentoRico lido = TLeitorRTF::Ler(rtf);
    const QTextDocument &corpo = lido.Corpo();
    destino.clear();
    // The pictures travel as resources of the document that shows them.
    for (QTextBlock bloco = corpo.begin(); bloco.isValid(); bloco = bloco.next()) {
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat formato = it.fragment().charFormat();
            if (!formato.isImageFormat())
                continue;
            const QUrl nome(formato.toImageFormat().name());
            destino.addResource(QTextDocument::ImageResource, nome,
                                corpo.resource(QTextDocument::ImageResource, nome));
        }
    }
    // The body alone is carried over; headers, footers and page measures go away with the document
    // that was read.
    QTextCursor(&destino).insertFragment(QTextDocumentFragment(&corpo));
}
