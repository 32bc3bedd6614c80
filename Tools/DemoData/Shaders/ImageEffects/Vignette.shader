// The vignette: darkens towards the corners by "_Intensity" (1 - intensity x the squared
// distance from the centre, the corners at distance 1) and mixes in the blurred image
// "_EdgeBlurTex" towards the edges by "_EdgeBlurAmount".
Shader "Hidden/ImageEffects/Vignette" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _EdgeBlurTex;
uniform highp float _Intensity;
uniform highp float _EdgeBlurAmount;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 d = (xlv_TEXCOORD0 - 0.5) * 1.4142135;
  highp float r2 = dot (d, d);
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  lowp vec4 blurred = texture2D (_EdgeBlurTex, xlv_TEXCOORD0);
  c = mix (c, blurred, clamp (_EdgeBlurAmount * r2, 0.0, 1.0));
  gl_FragColor = c * clamp (1.0 - _Intensity * r2, 0.0, 1.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _EdgeBlurTex;
uniform highp float _Intensity;
uniform highp float _EdgeBlurAmount;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 d = (xlv_TEXCOORD0 - 0.5) * 1.4142135;
  highp float r2 = dot (d, d);
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  lowp vec4 blurred = texture (_EdgeBlurTex, xlv_TEXCOORD0);
  c = mix (c, blurred, clamp (_EdgeBlurAmount * r2, 0.0, 1.0));
  _glesFragColor = c * clamp (1.0 - _Intensity * r2, 0.0, 1.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
