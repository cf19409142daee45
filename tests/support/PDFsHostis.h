#pragma once

#include <QByteArray>
#include <QList>


// PDF files built to hang or crash a reader, put together here byte by byte
// (the large one would make a poor fixture file).

// A PDF of the objects given (numbered from 1, the first the catalog), with
// its cross-reference table.
inline QByteArray PDFDeObjetos(const QList<QByteArray> &objetos)
{
    QByteArray pdf("%PDF-1.4\n");
    QList<qsizetype> posicoes;
    for (int i = 0; i < objetos.size(); ++i) {
        posicoes << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype posicao : posicoes)
        pdf += QByteArray::number(posicao).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A page tree whose /Kids holds the tree itself beside its one page.
inline QByteArray PDFArvoreQueContemASiMesma()
{
    return PDFDeObjetos({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"});
}

// A catalog holding 200,000 dictionaries one inside the other, over a
// plain one-page tree.
inline QByteArray PDFDicionariosAninhados()
{
    constexpr int niveis = 200'000;
    const QByteArray catalogo = "<< /Type /Catalog /Pages 2 0 R /X " + QByteArray("<< /A ").repeated(niveis) + "1" +
                                QByteArray(" >>").repeated(niveis) + " >>";
    return PDFDeObjetos({catalogo, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"});
}

