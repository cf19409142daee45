#pragma once

#include <QWidget>

class QCheckBox;
class TConjuntoDados;
class TGradeKolt;

// "&Co-Responsáveis" of the debt register: the partners and co-owners of
// the business or property the current debt comes from, who answer for it,
// with their shares summed in the footer. The register calls MostrarDivida
// when the tab is entered; entering unticks "Exibir co-responsáveis
// inativos", and ticking it reads the list again with the partners who left.
class TFrameCoResponsaveis : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameCoResponsaveis(QWidget *pai = nullptr);

    // Reads the co-responsibles of the debt (D000) on the connection given
    // (empty: the main one). Database errors reach the register.
    void MostrarDivida(const QString &conexao, int codigoDivida);

    TConjuntoDados *Socios() const { return FSocios; }

    TGradeKolt *grdCoResponsaveis = nullptr;
    QCheckBox *chkInativos = nullptr;

private:
    void Ler();

    TConjuntoDados *FSocios = nullptr;
    QString FConexao;
    int FDivida = 0;
};
